/*
 * Gives a test its own folder, fills it through Write and reads its contents back through
 * ListFiles. Relative names come in as UTF-8, and the paths handed out are host strings.
 */
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace sorvin::test {

TempFolder::TempFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "sorvin_test_XXXXXX").string();
  // This marks the test failed but does not throw, so construction goes on.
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
  // The unnamed stream closes at the end of this statement, so the data is in the file before the
  // path is returned. Binary mode keeps line ends as given.
  std::ofstream(p, std::ios::binary) << data;
  return p.string();
}

std::string TempFolder::ListFiles() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(path_)) {
    if (e.is_regular_file()) names.push_back(std::filesystem::relative(e.path(), path_).string());
  }
  std::sort(names.begin(), names.end());
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

}  // namespace sorvin::test
