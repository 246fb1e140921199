/*
 * Judges data names by their text alone, without touching the disk. The extension tests build on
 * LastNameComponent, so a dot in a folder name does not count, while IsConfinedDataName accepts
 * only a bare name with no folder or drive.
 */
#include "host/data_names.h"

#include <algorithm>
#include <array>

#include "platform/sjis.h"

namespace sorvin {

std::string_view LastNameComponent(std::string_view name) {
  size_t cut = 0;
  // Steps by whole characters, since the second byte of a double-byte one can equal a backslash.
  for (size_t i = 0; i < name.size(); i += sjis::CharLength(name, i)) {
    if (name[i] == '\\' || name[i] == '/') cut = i + 1;
  }
  return name.substr(cut);
}

// The extension is given without its dot: "a/b.OGG" matches "ogg", while "a.ogg/b" has none.
bool HasExtension(std::string_view name, std::string_view ext) {
  std::string_view base = LastNameComponent(name);
  size_t dot = sjis::FindLastChar(base, '.');
  if (dot == sjis::npos) return false;
  return sjis::CompareIgnoreCase(base.substr(dot + 1), ext) == 0;
}

bool IsSoundName(std::string_view name) { return HasExtension(name, "ogg") || HasExtension(name, "wav"); }

bool IsIgnoredExtension(std::string_view name) {
  static constexpr std::array<std::string_view, 13> kIgnored = {
      "lnk", "exe", "com", "dll", "log", "sue", "vix", "mdb", "sns", "snh", "db", "txt", "bat"};
  return std::any_of(kIgnored.begin(), kIgnored.end(),
                     [&](std::string_view ext) { return HasExtension(name, ext); });
}

bool IsConfinedDataName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find('\0') != std::string_view::npos) return false;
  if (sjis::FindChar(name, '\\') != sjis::npos || sjis::FindChar(name, '/') != sjis::npos) return false;
  // "C:a" holds no separator yet still names a drive, so it needs its own test.
  bool drive = name.size() >= 2 && name[1] == ':' &&
               ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  return !drive;
}

}  // namespace sorvin
