// The single-instance lock: an advisory lock on a file named after the game's title, held until
// the process ends. Two starts of the same title exclude each other; other titles run beside.
#pragma once

#include <string>
#include <string_view>

namespace sorvin {

enum class TInstanceLockResult { kAcquired, kAlreadyRunning, kFailed };

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // The title is CP932; the lock file lives in $XDG_RUNTIME_DIR, else in a folder of the user's
  // own below /tmp (mode 0700, refused when it is a link, another user's or open to others).
  TInstanceLockResult Acquire(std::string_view title_cp932);
  void Release();

 private:
  int fd_ = -1;
};

// Host path of the lock file for a title: a hex name, so no title can reach outside the folder.
std::string InstanceLockPath(std::string_view title_cp932);

// Test aid: the shared folder that stands for /tmp when XDG_RUNTIME_DIR is unset; empty restores it.
void SetSharedLockRootForTesting(const std::string& root);

}  // namespace sorvin
