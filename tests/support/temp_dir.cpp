/*
 * Makes a uniquely named folder, lists the regular files below it as one string and deletes the
 * whole tree on destruction.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace sorvin::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "sorvin-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern is the real name only after this call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error_code a failed removal cannot throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::ListFiles() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(path_)) {
    if (e.is_regular_file()) names.push_back(std::filesystem::relative(e.path(), path_).string());
  }
  // Directory iteration has no fixed order; sorting makes the string comparable.
  std::sort(names.begin(), names.end());
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

}  // namespace sorvin::test
