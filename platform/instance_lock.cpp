#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace sorvin {
namespace {

uint64_t Fnv1a64(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace

std::string InstanceLockPath(std::string_view title_cp932) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  std::string folder = dir && *dir ? dir : "/tmp";
  char name[48];
  std::snprintf(name, sizeof name, "/sorvin-%016llx.lock", static_cast<unsigned long long>(Fnv1a64(title_cp932)));
  return folder + name;
}

InstanceLock::~InstanceLock() { Release(); }

TInstanceLockResult InstanceLock::Acquire(std::string_view title_cp932) {
  Release();
  std::string path = InstanceLockPath(title_cp932);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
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
