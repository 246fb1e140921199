/*
 * Parses a delete entry into folder names and a file pattern, and matches host names against such
 * a pattern. The entry is split while still CP932 and each part is converted to UTF-8 afterwards,
 * so the matcher works on UTF-8 only. The first part that breaks a rule ends the parse with its
 * reason.
 */
#include "remover/file_patterns.h"

#include <cstdint>

#include "platform/files.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

bool IsDriveName(std::string_view part) {
  return part.size() == 2 && part[1] == ':' &&
         ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

// Engine text splits at single-byte separators only: a "\" may be the second byte of a character.
std::vector<std::string> SplitEntry(std::string_view entry) {
  std::string normal = sjis::ReplaceChar(entry, '/', '\\');
  std::vector<std::string> parts;
  size_t pos = 0;
  // Yields at least one part, so parts[0] exists even for an empty entry. "a\b\" gives "a", "b"
  // and "", and the empty last part is later refused as kNoName.
  for (;;) {
    size_t cut = sjis::FindChar(normal, '\\', pos);
    parts.push_back(normal.substr(pos, cut == sjis::npos ? sjis::npos : cut - pos));
    if (cut == sjis::npos) break;
    pos = cut + 1;
  }
  return parts;
}

std::optional<TEntryPath> Refuse(TEntryRefusal reason, TEntryRefusal* why) {
  if (why) *why = reason;
  return std::nullopt;
}

// Takes the length from the lead byte; pos must be inside s. A stray or cut-off byte counts as one
// character, so callers move forward and stay within the text.
size_t Utf8Length(std::string_view s, size_t pos) {
  uint8_t b = static_cast<uint8_t>(s[pos]);
  size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  return pos + n <= s.size() ? n : 1;
}

}  // namespace

std::optional<TEntryPath> ParseInstallEntry(std::string_view entry_cp932, TEntryRefusal* why) {
  if (why) *why = TEntryRefusal::kNone;
  std::vector<std::string> parts = SplitEntry(entry_cp932);
  // "\a" splits into "" and "a". The size test leaves a wholly empty entry to the kNoName check
  // below.
  if (parts.size() > 1 && parts[0].empty()) return Refuse(TEntryRefusal::kAbsolute, why);
  // Only the first two bytes are looked at, so "C:x" is refused as well as "C:\x".
  if (IsDriveName(parts[0].substr(0, 2))) return Refuse(TEntryRefusal::kAbsolute, why);
  TEntryPath path;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    bool last = i + 1 == parts.size();
    if (part == "..") return Refuse(TEntryRefusal::kParentFolder, why);
    if (last) {
      if (part.empty() || part == ".") return Refuse(TEntryRefusal::kNoName, why);
    } else if (part.empty() || part == ".") {
      continue;
    } else if (part.find_first_of("*?") != std::string::npos) {
      return Refuse(TEntryRefusal::kWildcardFolder, why);
    }
    auto host = Cp932ToUtf8(part);
    // A NUL would cut the name short once it is passed to the system as a C string.
    if (!host || host->find('\0') != std::string::npos) return Refuse(TEntryRefusal::kNotText, why);
    (last ? path.pattern : path.folders.emplace_back()) = std::move(*host);
  }
  return path;
}

// Walks both texts once and, on a mismatch, returns to the last "*" and lets it take one more
// character. For "*ab" against "aab" the star first takes nothing, "b" fails against the second
// "a", the star then takes one "a" and the rest matches.
bool WildcardMatches(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") pattern = "*";
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = ++p;
      star_n = n;
      continue;
    }
    if (p < pattern.size()) {
      size_t plen = Utf8Length(pattern, p), nlen = Utf8Length(name, n);
      bool same = pattern[p] == '?' ||
                  (plen == nlen && HostNamesEqualIgnoringCase(pattern.substr(p, plen), name.substr(n, nlen)));
      if (same) {
        p += pattern[p] == '?' ? 1 : plen;
        // The name moves on by a whole character, so "?" also covers a multi-byte one.
        n += nlen;
        continue;
      }
    }
    if (star == std::string_view::npos) return false;
    p = star;
    n = star_n += Utf8Length(name, star_n);
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace sorvin
