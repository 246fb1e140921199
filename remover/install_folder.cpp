/*
 * Deletes files inside the install folder through directory descriptors instead of full paths.
 * DeleteEntry parses an entry, opens its folders one below the other starting from fd_, unlinks
 * the matching files in the last one and then tries to remove that folder. The paths built along
 * the way serve only for the report.
 */
#include "remover/install_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/files.h"
#include "platform/text_encoding.h"
#include "remover/file_patterns.h"

namespace sorvin {
namespace {

UnlinkAtFunction g_unlinkat = ::unlinkat;

// Owns one descriptor, with -1 for none. Moving leaves -1 behind, so a descriptor is closed by one
// owner only.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() { Reset(-1); }
  UniqueFd(UniqueFd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  UniqueFd& operator=(UniqueFd&& o) noexcept {
    Reset(o.fd_);
    o.fd_ = -1;
    return *this;
  }
  int get() const { return fd_; }
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// A fresh open of the same folder, so each listing starts at its beginning.
std::vector<std::string> ListNames(int dirfd) {
  std::vector<std::string> names;
  int fd = ::openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  // On success the stream owns fd and closedir closes it; only the failure branch closes it by
  // hand.
  DIR* d = ::fdopendir(fd);
  if (!d) {
    ::close(fd);
    return names;
  }
  while (const dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (n != "." && n != "..") names.emplace_back(n);
  }
  ::closedir(d);
  return names;
}

// A symbolic link is described as itself, not as its target; nullopt means the entry is missing or
// cannot be examined.
std::optional<mode_t> EntryMode(int dirfd, const std::string& name) {
  struct stat st {};
  if (::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return st.st_mode;
}

// The folder's name on disk: the exact spelling when present, else the first that matches
// ignoring case, as Windows finds it.
std::optional<std::string> FindName(int dirfd, const std::string& name) {
  if (EntryMode(dirfd, name)) return name;
  for (auto& n : ListNames(dirfd)) {
    if (HostNamesEqualIgnoringCase(n, name)) return n;
  }
  return std::nullopt;
}

bool IsFileOrLink(std::optional<mode_t> mode) { return mode && (S_ISREG(*mode) || S_ISLNK(*mode)); }

const char* RefusalText(TEntryRefusal why) {
  switch (why) {
    case TEntryRefusal::kAbsolute:
      return "absolute path";
    case TEntryRefusal::kParentFolder:
      return "climbs out with \"..\"";
    case TEntryRefusal::kWildcardFolder:
      return "wildcard in a folder name";
    case TEntryRefusal::kNoName:
      return "names no file";
    case TEntryRefusal::kNotText:
      return "not CP932 text";
    case TEntryRefusal::kNone:
      break;
  }
  return "";
}

// A name that is already gone needs no report. A folder that still holds something is an expected
// outcome, and POSIX allows either ENOTEMPTY or EEXIST for it.
void UnlinkRecorded(int dirfd, const std::string& name, const std::string& shown, int flags,
                    TRemovalReport& report) {
  if (g_unlinkat(dirfd, name.c_str(), flags) == 0) {
    report.Removed(shown);
  } else if (errno != ENOENT && !(flags == AT_REMOVEDIR && (errno == ENOTEMPTY || errno == EEXIST))) {
    report.Failed(shown, errno);
  }
}

}  // namespace

// Returns the function used before, so a test can put it back.
UnlinkAtFunction SetUnlinkAtForTesting(UnlinkAtFunction fn) {
  UnlinkAtFunction old = g_unlinkat;
  g_unlinkat = fn ? fn : ::unlinkat;
  return old;
}

TInstallFolder::TInstallFolder(std::string host_path) : path_(std::move(host_path)) {
  // If this fails fd_ is -1, the calls based on it fail too, and the methods delete nothing.
  fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

TInstallFolder::~TInstallFolder() {
  if (fd_ >= 0) ::close(fd_);
}

void TInstallFolder::DeleteEntry(std::string_view entry_cp932, TRemovalReport& report) {
  TEntryRefusal why;
  auto entry = ParseInstallEntry(entry_cp932, &why);
  if (!entry) {
    report.Refused(Cp932ToUtf8Lossy(entry_cp932), RefusalText(why));
    return;
  }
  // The folder above dir, needed to remove the last folder by name. It stays at -1 for an entry
  // without folders, which keeps the install folder itself from being removed.
  UniqueFd parent;
  // A descriptor of its own for the start folder, so the walk can close it while fd_ stays open.
  UniqueFd dir(::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::string shown = path_, folder_name;
  // For "data\save\*.tmp" the walk ends with parent on "data" and dir on "save". Only "save" is
  // then tried for removal; "data" stays even if it is empty.
  for (const auto& folder : entry->folders) {
    auto name = FindName(dir.get(), folder);
    if (!name) return;
    std::string next_shown = JoinHostPath(shown, *name);
    auto mode = EntryMode(dir.get(), *name);
    if (mode && S_ISLNK(*mode)) {
      report.Refused(next_shown, "a symbolic link, not followed");
      return;
    }
    // The mode was read in a separate step, so O_NOFOLLOW makes the open itself fail if the name
    // has become a link since. A name that is not a folder fails here too and ends the entry
    // quietly.
    UniqueFd next(::openat(dir.get(), name->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) return;
    // dir must be handed to parent before it takes next; the assignment closes the folder parent
    // held before.
    parent = std::move(dir);
    dir = std::move(next);
    shown = std::move(next_shown);
    folder_name = *name;
  }
  // The names are collected before the first unlink, so deleting does not disturb a listing in
  // progress. Folders that match the pattern are skipped.
  for (const auto& name : ListNames(dir.get())) {
    if (!WildcardMatches(entry->pattern, name) || !IsFileOrLink(EntryMode(dir.get(), name))) continue;
    UnlinkRecorded(dir.get(), name, JoinHostPath(shown, name), 0, report);
  }
  if (parent.get() >= 0) UnlinkRecorded(parent.get(), folder_name, shown, AT_REMOVEDIR, report);
}

std::vector<std::string> TInstallFolder::Leftovers(const std::string& own_name) const {
  std::vector<std::string> left;
  for (auto& name : ListNames(fd_)) {
    auto mode = EntryMode(fd_, name);
    // An entry whose mode cannot be read is left out as well.
    if (name != own_name && mode && !S_ISDIR(*mode)) left.push_back(std::move(name));
  }
  return left;
}

void TInstallFolder::DeleteOwnFile(const std::string& own_name, TRemovalReport& report) {
  auto mode = EntryMode(fd_, own_name);
  if (mode && S_ISREG(*mode)) UnlinkRecorded(fd_, own_name, JoinHostPath(path_, own_name), 0, report);
}

}  // namespace sorvin
