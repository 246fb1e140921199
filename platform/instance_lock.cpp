#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace sorvin {
namespace {

std::string g_shared_root;  // empty: /tmp

uint64_t Fnv1a64(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string LockFileName(std::string_view title_cp932) {
  char name[48];
  std::snprintf(name, sizeof name, "sorvin-%016llx.lock",
                static_cast<unsigned long long>(Fnv1a64(title_cp932)));
  return name;
}

struct LockFolder {
  std::string path;
  bool shared;  // below a folder every user may write in
};

// The runtime folder belongs to the user alone. Without one, the lock goes into a folder of our
// own below the shared one: there another user could otherwise create the file first, to make
// every start fail or look like a second instance, or plant a link to send the open elsewhere.
LockFolder FindLockFolder() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (dir && *dir) return {dir, false};
  std::string root = g_shared_root.empty() ? "/tmp" : g_shared_root;
  return {root + "/sorvin-" + std::to_string(::geteuid()), true};
}

// The per-user folder, made if missing, is used only when it is a real folder (not a link) that
// is ours and closed to everyone else; anything else there was put by someone we cannot trust.
int OpenPrivateFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return -1;
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string InstanceLockPath(std::string_view title_cp932) {
  return FindLockFolder().path + "/" + LockFileName(title_cp932);
}

void SetSharedLockRootForTesting(const std::string& root) { g_shared_root = root; }

InstanceLock::~InstanceLock() { Release(); }

TInstanceLockResult InstanceLock::Acquire(std::string_view title_cp932) {
  Release();
  LockFolder folder = FindLockFolder();
  int dir = folder.shared ? OpenPrivateFolder(folder.path)
                          : ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return TInstanceLockResult::kFailed;
  int fd = ::openat(dir, LockFileName(title_cp932).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  ::close(dir);
  if (fd < 0) return TInstanceLockResult::kFailed;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? TInstanceLockResult::kAlreadyRunning : TInstanceLockResult::kFailed;
  }
  fd_ = fd;
  return TInstanceLockResult::kAcquired;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing drops the lock; the file stays for the next start
  fd_ = -1;
}

}  // namespace sorvin
