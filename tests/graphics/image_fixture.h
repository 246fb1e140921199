// A game folder with one folder data set "data" holding image fixtures, and every image cache
// and decoder state reset around each test.
#pragma once

#include <filesystem>
#include <string>

#include "graphics/image/image_bytes.h"
#include "graphics/image/image_cache.h"
#include "graphics/image/image_decoders.h"
#include "host/crc32.h"
#include "host/file_layer.h"
#include "tests/graphics/page_fixture.h"
#include "tests/support/image_writers.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/temp_folder.h"

namespace sorvin::test {

// While it lives, a temporary game folder is the current folder and its "data" folder the one
// data set; the image cache, the decoders, the file layer and the image key are reset when it
// is made and when it goes.
class ImageFolder {
 public:
  ImageFolder() : old_cwd_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder_.path());
    ResetAll();
  }
  ~ImageFolder() {
    ResetAll();
    std::filesystem::current_path(old_cwd_);
  }
  // Files are indexed when the data set is registered: write them all, then Mount.
  void Put(const std::string& name, const std::string& bytes) { folder_.Write("data/" + name, bytes); }
  void Mount() { ASSERT_EQ(RegisterArchiveSource("data", false), 0); }

 private:
  static void ResetAll() {
    ResetImageCacheForTesting();
    FreeAllPages();
    ResetImageDecodersForTesting();
    ResetFileLayerForTesting();
    ResetImageScrambleKeyForTesting();
  }
  TempFolder folder_;
  std::filesystem::path old_cwd_;
};

class ImageTest : public PageTest {
 protected:
  void Put(const std::string& name, const std::string& bytes) { images_.Put(name, bytes); }
  void Mount() { images_.Mount(); }

  ImageFolder images_;
  ScriptedBoxes boxes_;
  QuitThrows quit_;
};

inline std::string Str(std::string_view s) { return std::string(s); }

}  // namespace sorvin::test
