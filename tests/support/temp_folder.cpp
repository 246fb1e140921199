#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

namespace sorvin::test {

TempFolder::TempFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "sorvin_test_XXXXXX").string();
  if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "cannot create a temporary folder";
  path_ = tmpl;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::Path(const std::string& rel) const {
  return (path_ / std::filesystem::u8path(rel)).string();
}

std::string TempFolder::Write(const std::string& rel, const std::string& data) const {
  std::filesystem::path p = path_ / std::filesystem::u8path(rel);
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << data;
  return p.string();
}

}  // namespace sorvin::test
