// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>

namespace sorvin::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Host path of rel (UTF-8) below the folder.
  std::string Path(const std::string& rel) const;
  // Writes a file below the folder, creating its folders; returns its host path.
  std::string Write(const std::string& rel, const std::string& data) const;
  // Every regular file below the folder, as paths relative to it, sorted and space-separated.
  std::string ListFiles() const;

 private:
  std::filesystem::path path_;
};

}  // namespace sorvin::test
