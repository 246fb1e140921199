// The development file ("fastread.inf", else "fastread.txt", in the current folder): the local
// save folder, the archive disk-cache folder and the editor command of a script author.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorvin {

// The meaningful lines of the file's bytes, read as 511-byte lines: each cut at its first ";"
// and then at its first "//", trimmed of bytes up to 0x20, empty ones dropped.
std::vector<std::string> DevFileLines(std::string_view bytes);
// The bytes of the development file; empty when neither name can be read.
std::string ReadDevFile();

// Creates every missing level of an engine folder path (CP932, "\"); a trailing "\" is dropped
// unless it follows a colon. 0 done, 1 failed (also for an empty path). The current folder is
// never changed.
int CreateDirectoryPath(std::string_view path);

// Whether the disk cache is worth keeping for a folder (engine path), seen from the current host
// folder: the folder is on another file system and the game runs from a slow or read-only one.
using KeepDiskCacheFn = bool (*)(const std::string& current_host_folder, std::string_view folder);
bool KeepDiskCacheByMedium(const std::string& current_host_folder, std::string_view folder);

struct TDevFolders {
  std::string save_folder;
  std::string disk_cache_folder;
};

// First reading: line 1 is the save folder (its "savedata" is created) and, when the predicate
// keeps it, the disk-cache folder.
TDevFolders FirstDevReading(const std::vector<std::string>& lines, const std::string& current_host_folder,
                            KeepDiskCacheFn keep);

struct TDevSecondReading {
  bool has_cache_line = false;
  std::string disk_cache_folder;  // line 1, without the medium tests
  std::string editor_command;     // line 3 when the editor command was empty, else unchanged
};
// Second reading: line 2 is ignored.
TDevSecondReading SecondDevReading(const std::vector<std::string>& lines, std::string editor_command);

}  // namespace sorvin
