// The delete patterns of "install.env": a path relative to the install folder with "\" between
// folders and the wildcards "*" and "?" in its last part, matched ignoring the case of
// single-byte letters as Windows does.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvin {

// An entry split into host names (UTF-8): the folders to walk down and the file pattern.
struct TEntryPath {
  std::vector<std::string> folders;
  std::string pattern;
};

enum class TEntryRefusal { kNone, kAbsolute, kParentFolder, kWildcardFolder, kNoName, kNotText };

// Absolute entries (a leading separator or a drive), ".." parts, wildcards in a folder part and
// entries that name no file are refused; "." and empty parts are dropped. "/" counts as "\".
std::optional<TEntryPath> ParseInstallEntry(std::string_view entry_cp932, TEntryRefusal* why = nullptr);

// Whether the host name matches the pattern: "*" any run of characters, "?" one character,
// ASCII letters ignoring case, and "*.*" everything (names without a dot too).
bool WildcardMatches(std::string_view pattern, std::string_view name);

}  // namespace sorvin
