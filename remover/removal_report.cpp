/*
 * Carries out single deletions and keeps their outcomes in lists that Text turns into lines.
 * RemovePath trusts neither the path nor the caller's idea of its kind: it looks first and deletes
 * only what matches.
 */
#include "remover/removal_report.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sorvin {

void TRemovalReport::Failed(const std::string& path, int error_number) {
  failed.push_back(path + ": " + std::strerror(error_number));
}

void TRemovalReport::RemovePath(const std::string& path, bool folder) {
  struct stat st {};
  // lstat looks at a link itself, so a link to a folder is not taken for a folder.
  if (::lstat(path.c_str(), &st) != 0) return;
  if (folder) {
    if (!S_ISDIR(st.st_mode)) return;
    if (::rmdir(path.c_str()) == 0) {
      // A folder that still has entries, reported as ENOTEMPTY or EEXIST, is left without a
      // record, because callers try folders that may still be in use.
      Removed(path);
    } else if (errno != ENOTEMPTY && errno != EEXIST) {
      Failed(path, errno);
    }
    return;
  }
  // Folders, devices and sockets are left alone here, also without a record.
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return;
  if (::unlink(path.c_str()) == 0) {
    // ENOENT means the file vanished after the lstat, which leaves nothing to report.
    Removed(path);
  } else if (errno != ENOENT) {
    Failed(path, errno);
  }
}

std::string TRemovalReport::Text() const {
  std::string out;
  for (const auto& p : removed) out += "removed: " + p + "\n";
  for (const auto& p : failed) out += "not removed: " + p + "\n";
  for (const auto& p : refused) out += "refused: " + p + "\n";
  for (const auto& p : kept) out += "kept: " + p + "\n";
  return out;
}

}  // namespace sorvin
