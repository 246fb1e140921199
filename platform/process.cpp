/*
 * Wraps POSIX calls for the current folder, termination signals and file-system checks, reporting
 * failure as an empty string or false. The signal handler and the polling function share one
 * atomic flag, which stays set once a signal has arrived.
 */
#include "platform/process.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace sorvin {
namespace {

std::atomic<bool> g_termination{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

// A handler may interrupt any code, so it does nothing but a lock-free store.
void OnTerminationSignal(int) { g_termination.store(true); }

// Magic numbers of statfs for the optical disc file systems.
constexpr long kIso9660Magic = 0x9660;
constexpr long kUdfMagic = 0x15013346;

}  // namespace

std::string CurrentHostFolder() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  return ec ? std::string() : p.string();
}

bool ChangeCurrentHostFolder(const std::string& host_path) {
  return !host_path.empty() && ::chdir(host_path.c_str()) == 0;
}

void InstallTerminationSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnTerminationSignal;
  sigemptyset(&sa.sa_mask);
  // Lets many interrupted system calls resume instead of failing with EINTR.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

bool TerminationRequested() { return g_termination.load(); }

void SelectHeadlessDrivers() {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

bool OnSameFileSystem(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  // Equal device numbers mean one file system; two mounts of different devices differ even when
  // one lies inside the other.
  return sa.st_dev == sb.st_dev;
}

bool OnSlowOrReadOnlyMedium(const std::string& host_path) {
  struct statvfs v {};
  // A read-only mount settles it; otherwise the file-system type decides, and a failed query gives
  // false.
  if (::statvfs(host_path.c_str(), &v) == 0 && (v.f_flag & ST_RDONLY)) return true;
  struct statfs f {};
  if (::statfs(host_path.c_str(), &f) != 0) return false;
  return f.f_type == kIso9660Magic || f.f_type == kUdfMagic;
}

}  // namespace sorvin
