/*
 * Replaces a file by way of a uniquely named neighbour, and reads files back whole.
 * AtomicWriteFile creates the folder, then writes, syncs, closes and renames in that order, and
 * unlinks the neighbour if a step after its creation fails. RemoveStaleTempFiles recognises
 * leftovers by the same name mark. The fault settings are shared by the whole process and stay in
 * force until they are set again.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace sorvin {
namespace {

// Writer and cleanup share this mark; if it changes, leftovers named with the old one are no
// longer found.
constexpr std::string_view kTempMark = ".tmp-";

AtomicWriteFaults g_faults;
// Together with the process id this keeps temp names apart between threads and processes, as in
// "a.dat.tmp-812-0".
std::atomic<unsigned> g_temp_counter{0};

// write() until all is written, retrying short writes and EINTR.
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    size_t want = bytes.size() - done;
    if (g_faults.max_chunk && want > g_faults.max_chunk) want = g_faults.max_chunk;
    // With a limit of 10 and chunks of 4, a longer text goes out as 4, 4 and 2 bytes before
    // ENOSPC. A text of exactly 10 bytes still succeeds, because the loop ends first.
    if (g_faults.fail_after_bytes >= 0) {
      size_t allowed = static_cast<size_t>(g_faults.fail_after_bytes);
      if (done >= allowed) {
        errno = ENOSPC;
        return false;
      }
      if (want > allowed - done) want = allowed - done;
    }
    ssize_t n = ::write(fd, bytes.data() + done, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool SyncFd(int fd) {
  if (g_faults.fail_fsync) {
    errno = EIO;
    return false;
  }
  return ::fsync(fd) == 0;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the new file is in
// place by then, so this is best effort.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool AtomicWriteFile(const std::filesystem::path& path, std::string_view bytes, bool sync) {
  std::filesystem::path folder = path.parent_path();
  std::error_code ec;
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    if (ec) return false;
  }
  std::filesystem::path temp = path;
  temp += std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(g_temp_counter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && (!sync || SyncFd(fd));
  // close() can report a write error that came late, so it must succeed before the rename may
  // replace the old file.
  if (::close(fd) != 0) ok = false;
  if (ok && g_faults.fail_rename) {
    errno = EXDEV;
    ok = false;
  }
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  if (sync) SyncFolder(folder);
  return true;
}

void RemoveStaleTempFiles(const std::filesystem::path& path) {
  const std::string prefix = path.filename().string() + std::string(kTempMark);
  std::error_code ec, ignored;
  // A folder that cannot be opened sets ec and ends the loop at once. Failed removals go to
  // `ignored` instead, so one stubborn file does not stop the scan.
  for (std::filesystem::directory_iterator it(path.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0) std::filesystem::remove(it->path(), ignored);
  }
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& out) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char chunk[16384];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      // Drops what earlier reads had appended, so a caller never sees half a file.
      out.clear();
      return false;
    }
    if (n == 0) break;
    out.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

void SetAtomicWriteFaultsForTesting(const AtomicWriteFaults& faults) { g_faults = faults; }

}  // namespace sorvin
