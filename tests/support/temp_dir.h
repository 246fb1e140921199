// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace sorvin::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Every regular file below the folder, as paths relative to it, sorted.
  std::string ListFiles() const;

 private:
  std::filesystem::path path_;
};

}  // namespace sorvin::test
