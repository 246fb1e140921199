/*
 * Walks CP932 text character by character so that a trail byte is not taken for a character of its
 * own. CharLength sets the step for the other functions, so a start position must be a character
 * boundary; from the middle of a pair the rest could be misread. Trail bytes are not validated,
 * and a lead byte at the very end counts as one character.
 */
#include "platform/sjis.h"

namespace sorvin::sjis {

size_t CharLength(std::string_view s, size_t pos) {
  if (pos < s.size() && IsLeadByte(static_cast<uint8_t>(s[pos])) && pos + 1 < s.size()) return 2;
  return 1;
}

size_t FindChar(std::string_view s, char c, size_t from) {
  for (size_t i = from; i < s.size(); i += CharLength(s, i)) {
    if (CharLength(s, i) == 1 && s[i] == c) return i;
  }
  return npos;
}

// Runs forward from the start because a byte met from the end cannot be told apart as lead or
// trail: in 0x83 0x5C the second byte is no backslash.
size_t FindLastChar(std::string_view s, char c) {
  size_t last = npos;
  for (size_t i = 0; i < s.size(); i += CharLength(s, i)) {
    if (CharLength(s, i) == 1 && s[i] == c) last = i;
  }
  return last;
}

size_t Find(std::string_view hay, std::string_view needle, size_t from) {
  if (needle.empty()) return from <= hay.size() ? from : npos;
  for (size_t i = from; i < hay.size(); i += CharLength(hay, i)) {
    if (hay.compare(i, needle.size(), needle) == 0) return i;
  }
  return npos;
}

namespace {
// The step is measured again after f has written, so f must not return a lead byte, or the next
// character would be skipped.
template <typename F>
std::string MapSingle(std::string_view s, F f) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); i += CharLength(out, i)) {
    if (CharLength(out, i) == 1) out[i] = f(out[i]);
  }
  return out;
}
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string ToLower(std::string_view s) { return MapSingle(s, Lower); }
std::string ToUpper(std::string_view s) { return MapSingle(s, Upper); }

int CompareIgnoreCase(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    size_t la = CharLength(a, i), lb = CharLength(b, j);
    for (size_t k = 0; k < la || k < lb; ++k) {
      // -1 stands for a missing byte and sorts below every real one, so a lone lead byte comes
      // before the same byte with a trail. The unsigned casts keep 0x83 above 'z' where char is
      // signed.
      int ca = k < la ? static_cast<uint8_t>(la == 1 ? Lower(a[i]) : a[i + k]) : -1;
      int cb = k < lb ? static_cast<uint8_t>(lb == 1 ? Lower(b[j]) : b[j + k]) : -1;
      if (ca != cb) return ca < cb ? -1 : 1;
    }
    i += la;
    j += lb;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// With max 2, 'a' followed by a two-byte character gives 1, since the pair would end at 3.
size_t CutLength(std::string_view s, size_t max) {
  if (s.size() <= max) return s.size();
  size_t i = 0;
  while (i < max) {
    size_t l = CharLength(s, i);
    if (i + l > max) break;
    i += l;
  }
  return i;
}

std::string ReplaceChar(std::string_view s, char from, char to) {
  return MapSingle(s, [&](char c) { return c == from ? to : c; });
}

// The bytes 0x82 0xA0 give 0xA082. A position at or past the end gives 0.
uint32_t CharIndexAt(std::string_view s, size_t pos) {
  if (pos >= s.size()) return 0;
  uint8_t first = static_cast<uint8_t>(s[pos]);
  if (CharLength(s, pos) == 2) return (static_cast<uint32_t>(static_cast<uint8_t>(s[pos + 1])) << 8) | first;
  return first;
}

}  // namespace sorvin::sjis
