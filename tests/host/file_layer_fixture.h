// A temporary game folder made current for one test, with the file layer reset around it and
// boxes answered from a script.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/file_layer.h"
#include "tests/support/archive_writer.h"
#include "tests/support/scripted_boxes.h"

namespace sorvin::test {

class FileLayerTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "sorvin_files_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    ResetFileLayerForTesting();
  }
  void TearDown() override {
    ResetFileLayerForTesting();
    std::filesystem::current_path(old_cwd_);
    std::filesystem::remove_all(root_);
  }

  // Writes a file below the game folder (UTF-8 path), creating its folders.
  void Write(const std::string& rel, const std::string& data) {
    std::filesystem::path p = root_ / std::filesystem::u8path(rel);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
  }
  void WriteArc(const std::string& rel, ArcVersion v, std::vector<ArcMember> members, const ArcDamage& d = {}) {
    ASSERT_TRUE(WriteArchiveFile((root_ / rel).string(), v, std::move(members), d));
  }
  std::string Abs(const std::string& rel) const { return (root_ / std::filesystem::u8path(rel)).string(); }

  // The whole data file through the layer, or "<none>".
  static std::string Contents(std::string_view name) {
    std::string out;
    return ReadDataFile(name, out) ? out : "<none>";
  }

  std::filesystem::path root_;
  std::filesystem::path old_cwd_;
  ScriptedBoxes boxes_;
  QuitThrows quit_;
};

}  // namespace sorvin::test
