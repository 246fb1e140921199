// A temporary game folder made current for one test, with the file layer reset around it and
// boxes answered from a script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/file_layer.h"
#include "tests/support/archive_writer.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/temp_folder.h"

namespace sorvin::test {

class FileLayerTest : public ::testing::Test {
 public:
  void SetUp() override {
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    ResetFileLayerForTesting();
  }
  void TearDown() override {
    ResetFileLayerForTesting();
    std::filesystem::current_path(old_cwd_);
  }

  // Writes a file below the game folder (UTF-8 path), creating its folders.
  void Write(const std::string& rel, const std::string& data) { folder_.Write(rel, data); }
  void WriteArc(const std::string& rel, ArcVersion v, std::vector<ArcMember> members,
                const ArcDamage& d = {}) {
    ASSERT_TRUE(WriteArchiveFile(Abs(rel), v, std::move(members), d));
  }
  std::string Abs(const std::string& rel) const { return folder_.Path(rel); }

  // The whole data file through the layer, or "<none>".
  static std::string Contents(std::string_view name) {
    std::string out;
    return ReadDataFile(name, out) ? out : "<none>";
  }

  TempFolder folder_;
  const std::filesystem::path& root_ = folder_.path();
  std::filesystem::path old_cwd_;
  ScriptedBoxes boxes_;
  QuitThrows quit_;
};

}  // namespace sorvin::test
