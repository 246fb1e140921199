// The install folder, held open while a removal works in it. Every deletion goes through the
// folder's descriptor and walks down one opened folder at a time without following symbolic
// links, so nothing outside the folder can be reached, even by a link planted meanwhile.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "remover/removal_report.h"

namespace sorvin {

class TInstallFolder {
 public:
  explicit TInstallFolder(std::string host_path);
  ~TInstallFolder();
  TInstallFolder(const TInstallFolder&) = delete;
  TInstallFolder& operator=(const TInstallFolder&) = delete;

  bool ok() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  // Deletes the regular files and symbolic links that an "install.env" entry matches, then its
  // folder part when that is left empty. Unsafe entries are refused and reported.
  void DeleteEntry(std::string_view entry_cp932, TRemovalReport& report);
  // Names of what is left in the folder itself other than folders and the program's own file.
  std::vector<std::string> Leftovers(const std::string& own_name) const;
  // Unlinks the program's own file when it is a regular file.
  void DeleteOwnFile(const std::string& own_name, TRemovalReport& report);

 private:
  int fd_ = -1;
  std::string path_;
};

// Test seam: the unlinkat that deletes files in the folder; nullptr restores the real one.
using UnlinkAtFunction = int (*)(int dirfd, const char* name, int flags);
UnlinkAtFunction SetUnlinkAtForTesting(UnlinkAtFunction fn);

}  // namespace sorvin
