// Character-aware steps over CP932 (Shift-JIS) text. A trail byte may be 0x5C '\', 0x7C '|' or
// an ASCII letter, so every search, case fold and cut of engine text goes through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sorvin::sjis {

constexpr size_t npos = std::string_view::npos;

// 0x81-0x9F and 0xE0-0xFC start a two-byte character.
constexpr bool IsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Length of the character at pos: 2 for a lead byte with a following byte, else 1.
size_t CharLength(std::string_view s, size_t pos);

// First occurrence of the single-byte character c that is not a trail byte, from `from`.
size_t FindChar(std::string_view s, char c, size_t from = 0);
// Last such occurrence, or npos.
size_t FindLastChar(std::string_view s, char c);
// First occurrence of needle starting on a character boundary, from `from` (a boundary).
size_t Find(std::string_view hay, std::string_view needle, size_t from = 0);

// Single-byte A-Z / a-z folded; double-byte characters are left whole.
std::string ToLower(std::string_view s);
std::string ToUpper(std::string_view s);
// <0, 0, >0 like strcmp, with single-byte letters compared ignoring case.
int CompareIgnoreCase(std::string_view a, std::string_view b);

// Longest prefix length of at most max bytes that does not split a character.
size_t CutLength(std::string_view s, size_t max);
inline std::string Cut(std::string_view s, size_t max) { return std::string(s.substr(0, CutLength(s, max))); }

// Replaces every single-byte `from` (never a trail byte) with `to`.
std::string ReplaceChar(std::string_view s, char from, char to);

// Character index used by the engine: (second << 8) | first for a double-byte character.
uint32_t CharIndexAt(std::string_view s, size_t pos);

}  // namespace sorvin::sjis
