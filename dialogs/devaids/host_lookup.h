// Host-path steps shared by the aids that find a file beside another one.
#pragma once

#include <optional>
#include <string>

#include "platform/files.h"

namespace sorvin {

// Everything before the last "/" ("" when there is none).
inline std::string FolderOfHostPath(const std::string& host_path) {
  size_t slash = host_path.rfind('/');
  return slash == std::string::npos ? std::string() : host_path.substr(0, slash);
}

// The regular file at the path, spelled as on disk (names compared ignoring case, as the game's
// own Windows names are), or nullopt.
inline std::optional<std::string> FindHostFileIgnoringCase(const std::string& path) {
  std::optional<std::string> found = ResolveHostPathIgnoringCase(path);
  if (found && IsHostFile(*found)) return found;
  return std::nullopt;
}

}  // namespace sorvin
