// A game folder with one folder data set "data" holding image fixtures, and every image cache
// and decoder state reset around each test.
#pragma once

#include <filesystem>
#include <string>

#include "graphics/image_bytes.h"
#include "graphics/image_cache.h"
#include "graphics/image_decoders.h"
#include "host/crc32.h"
#include "host/file_layer.h"
#include "tests/graphics/page_fixture.h"
#include "tests/support/image_writers.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/temp_folder.h"

namespace sorvin::test {

class ImageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    ResetAll();
  }
  void TearDown() override {
    ResetAll();
    std::filesystem::current_path(old_cwd_);
    PageTest::TearDown();
  }
  static void ResetAll() {
    ResetImageCacheForTesting();
    FreeAllPages();
    ResetImageDecodersForTesting();
    ResetFileLayerForTesting();
    ResetImageScrambleKeyForTesting();
  }
  // Files are indexed when the data set is registered: write them all, then Mount.
  void Put(const std::string& name, const std::string& bytes) { folder_.Write("data/" + name, bytes); }
  void Mount() { ASSERT_EQ(RegisterArchiveSource("data", false), 0); }

  TempFolder folder_;
  std::filesystem::path old_cwd_;
  ScriptedBoxes boxes_;
  QuitThrows quit_;
};

inline std::string Str(std::string_view s) { return std::string(s); }

}  // namespace sorvin::test
