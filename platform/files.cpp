/*
 * Wraps the POSIX file calls so that failures come back as false, null, nullopt or an empty list
 * instead of exceptions. Names enter through EngineToHostPath, are made absolute, and are then
 * matched one folder at a time against the disk, which lets names differing only in ASCII case
 * find their file. Writers check each step and share WriteAll, and file times pass through one
 * pair of conversions that must stay each other's inverse. No state is kept between calls.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

// Seconds from 1601-01-01 (the engine's time origin) to 1970-01-01.
constexpr uint64_t kEpochDelta = 11644473600ull;
constexpr uint64_t kTicksPerSecond = 10000000ull;

bool StatPath(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

// Empty components are dropped, so "/a//b/" gives "a" and "b", and "/" gives nothing. Setting
// start to end + 1 moves it past the size after the last component, which ends the loop.
std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// Repeats the write because the kernel may take fewer bytes than offered, and retries when a
// signal interrupts it. On failure some of the bytes may already be in the file.
bool WriteAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool CopyContents(int in, int out) {
  char buf[64 * 1024];
  for (;;) {
    ssize_t r = ::read(in, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) return true;
    if (!WriteAll(out, buf, static_cast<size_t>(r))) return false;
  }
}

}  // namespace

std::optional<std::string> EngineToHostPath(std::string_view engine_path) {
  // The separator swap runs on CP932 first, where a trail byte 0x5C is not a separator.
  return Cp932ToUtf8(sjis::ReplaceChar(engine_path, '\\', '/'));
}

std::string AbsoluteHostPath(const std::string& host_path) {
  if (!host_path.empty() && host_path[0] == '/') return host_path;
  // With a null buffer getcwd allocates the result itself through malloc, so it has to go back
  // through free. If the current folder cannot be read, "/" stands in for it.
  std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
  std::string base = cwd ? cwd.get() : "/";
  if (host_path.empty() || host_path == ".") return base;
  return JoinHostPath(base, host_path);
}

std::string JoinHostPath(const std::string& a, std::string_view b) {
  if (a.empty()) return std::string(b);
  std::string out = a;
  if (out.back() != '/') out += '/';
  out += b;
  return out;
}

bool HostNamesEqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Taking the byte as unsigned keeps UTF-8 bytes from 0x80 up out of the letter range; they
    // compare unchanged. "A" (65) folds to 97, which is "a".
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::optional<std::string> ResolveHostPathIgnoringCase(const std::string& host_path) {
  if (host_path.empty()) return std::nullopt;
  std::string abs = AbsoluteHostPath(host_path);
  struct stat st;
  // The common case, a path spelled exactly right, costs one stat and no folder listing.
  if (StatPath(abs, st)) return abs;
  std::string cur = "/";
  for (const std::string& part : SplitComponents(abs)) {
    std::string exact = JoinHostPath(cur, part);
    // "." and ".." are appended as they stand, since ListHostDirectory leaves them out and a
    // search would fail. An exact spelling wins over one that differs only in case.
    if (part == "." || part == ".." || StatPath(exact, st)) {
      cur = exact;
      continue;
    }
    std::optional<std::string> match;
    // When several entries differ only in case, the first in the file system's order is taken. For
    // "/game/DATA/a.bmp" with only "data" on disk, cur goes from "/game" to "/game/data".
    for (const HostDirEntry& e : ListHostDirectory(cur)) {
      if (HostNamesEqualIgnoringCase(e.name, part)) {
        match = e.name;
        break;
      }
    }
    if (!match) return std::nullopt;
    cur = JoinHostPath(cur, *match);
  }
  return cur;
}

std::vector<HostDirEntry> ListHostDirectory(const std::string& dir) {
  std::vector<HostDirEntry> out;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return out;
  while (dirent* de = ::readdir(d)) {
    std::string name = de->d_name;
    if (name == "." || name == "..") continue;
    HostDirEntry e;
    e.name = name;
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder. An entry whose stat fails,
    // such as a dangling link, stays in the list with both flags false.
    if (StatPath(JoinHostPath(dir, name), st)) {
      e.is_dir = S_ISDIR(st.st_mode);
      e.is_file = S_ISREG(st.st_mode);
    }
    out.push_back(std::move(e));
  }
  ::closedir(d);
  return out;
}

std::optional<std::pair<uint64_t, uint64_t>> HostDirectoryId(const std::string& dir) {
  struct stat st;
  if (!StatPath(dir, st) || !S_ISDIR(st.st_mode)) return std::nullopt;
  return std::make_pair(static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino));
}

bool IsHostDirectory(const std::string& path) {
  struct stat st;
  return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool IsHostFile(const std::string& path) {
  struct stat st;
  return StatPath(path, st) && S_ISREG(st.st_mode);
}

std::optional<uint64_t> HostFileSize(const std::string& path) {
  struct stat st;
  if (!StatPath(path, st) || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

std::optional<uint64_t> HostFileTime(const std::string& path) {
  struct stat st;
  if (!StatPath(path, st)) return std::nullopt;
  // A time before 1970 has a negative tv_sec; the unsigned addition wraps around to the right
  // value, so -1 gives 11644473599.
  uint64_t sec = static_cast<uint64_t>(st.st_mtim.tv_sec) + kEpochDelta;
  return sec * kTicksPerSecond + static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100;
}

bool SetHostFileTime(const std::string& path, uint64_t filetime) {
  struct timespec times[2];
  times[0].tv_sec = 0;
  // Leaves the access time as it is; only the second element, the last-write time, is set.
  times[0].tv_nsec = UTIME_OMIT;
  // Both operands are made signed before subtracting so that times before 1970 come out negative.
  // For 116444736015000000 the quotient is 11644473601, giving second 1, and the remainder 5000000
  // gives 500000000 ns.
  times[1].tv_sec = static_cast<time_t>(filetime / kTicksPerSecond) - static_cast<time_t>(kEpochDelta);
  times[1].tv_nsec = static_cast<long>(filetime % kTicksPerSecond) * 100;
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

std::FILE* OpenHostFileForReading(const std::string& path) {
  // fopen in read mode can succeed on a folder and would block on a FIFO with no writer, so the
  // type is checked first.
  if (!IsHostFile(path)) return nullptr;
  return std::fopen(path.c_str(), "rb");
}

bool AppendHostFile(const std::string& path, std::string_view bytes) {
  // O_NONBLOCK: a FIFO planted under the name must not hang the open before fstat refuses it.
  FdCloser out{
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644)};
  struct stat st;
  if (out.fd < 0 || ::fstat(out.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return WriteAll(out.fd, bytes.data(), bytes.size());
}

bool CopyHostFile(const std::string& src, const std::string& dst) {
  std::optional<uint64_t> time = HostFileTime(src);
  FdCloser in{::open(src.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0 || !time) return false;
  std::string tmp = dst + ".tmpXXXXXX";
  // mkstemp replaces the X's inside tmp, so tmp holds the real name for the later steps.
  FdCloser out{::mkstemp(tmp.data())};
  if (out.fd < 0) return false;
  bool ok = CopyContents(in.fd, out.fd) && ::fsync(out.fd) == 0;
  // The close comes first in the expression so that it runs even after a failed copy, and its own
  // error counts too. Setting fd to -1 afterwards keeps FdCloser from closing the number twice.
  ok = ::close(out.fd) == 0 && ok;
  out.fd = -1;
  // The time is set after the last write, which would otherwise change it. mkstemp creates the
  // file with mode 0600, hence the chmod, and the rename comes last so that dst is replaced only
  // by a finished file.
  ok = ok && SetHostFileTime(tmp, *time) && ::chmod(tmp.c_str(), 0644) == 0 &&
       ::rename(tmp.c_str(), dst.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

bool RemoveHostFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool CreateHostFolders(const std::string& path) {
  std::string abs = AbsoluteHostPath(path);
  std::string cur;
  for (const std::string& part : SplitComponents(abs)) {
    cur += "/" + part;
    // A component that exists already is accepted whatever its type. If the last one turns out to
    // be a file, the final IsHostDirectory check gives false.
    if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return IsHostDirectory(abs);
}

}  // namespace sorvin
