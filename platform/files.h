// The host-file boundary. Engine names are CP932 with "\" between folders; host paths are UTF-8
// with "/". Nothing here changes the current folder: relative paths are made absolute against it
// once, and every walk works on absolute paths, so other threads may open files meanwhile.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvin {

// CP932 engine path to a UTF-8 host path with "/" separators; nullopt when it does not convert.
std::optional<std::string> EngineToHostPath(std::string_view engine_path);

// The path made absolute against the current folder (no check that it exists).
std::string AbsoluteHostPath(const std::string& host_path);
// a + "/" + b, without doubling a trailing "/" of a.
std::string JoinHostPath(const std::string& a, std::string_view b);

// True when the two names are equal with ASCII letters folded. On UTF-8 bytes this is exactly the
// CP932 single-byte fold: double-byte characters are never letters to it.
bool HostNamesEqualIgnoringCase(std::string_view a, std::string_view b);

// The existing path that matches the given one with every component compared ignoring case, the
// exact spelling preferred; nullopt when none exists. Relative paths resolve against the current
// folder and come back absolute.
std::optional<std::string> ResolveHostPathIgnoringCase(const std::string& host_path);

struct HostDirEntry {
  std::string name;  // as on disk (UTF-8)
  bool is_dir = false;
  bool is_file = false;  // a regular file (symbolic links followed)
};
// The entries of one folder, "." and ".." left out, in the file system's order. Empty on error.
std::vector<HostDirEntry> ListHostDirectory(const std::string& dir);

// Device and inode of a folder, to notice link cycles during a walk.
std::optional<std::pair<uint64_t, uint64_t>> HostDirectoryId(const std::string& dir);

bool IsHostDirectory(const std::string& path);
bool IsHostFile(const std::string& path);
std::optional<uint64_t> HostFileSize(const std::string& path);

// Last-write time in 100 ns units since 1601-01-01, as the engine stores and compares it.
std::optional<uint64_t> HostFileTime(const std::string& path);
bool SetHostFileTime(const std::string& path, uint64_t filetime);

// Opens for reading in binary mode; null when it does not open or is not a regular file.
std::FILE* OpenHostFileForReading(const std::string& path);

// Appends the bytes to a regular file, creating it (mode 0644) when missing. A symbolic link at
// the last component is never followed and anything but a regular file is refused, so a game
// folder cannot point an engine write at another file. False when nothing could be written.
bool AppendHostFile(const std::string& path, std::string_view bytes);

// Copies src over dst through a temporary file in dst's folder (written, synced, given src's
// last-write time, then renamed), so an interrupted copy never leaves a short dst.
bool CopyHostFile(const std::string& src, const std::string& dst);
bool RemoveHostFile(const std::string& path);
// Creates the folder and its missing parents.
bool CreateHostFolders(const std::string& path);

}  // namespace sorvin
