// Character-counted steps over script text (CP932): the string built-ins are thin bindings over
// these. Positions and lengths count characters; a double-byte character is never split.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvin {

// The built-ins copy their texts into 512-byte buffers: 511 bytes are kept, cut on a character.
constexpr size_t kTextBufferBytes = 512;
std::string_view ClipToTextBuffer(std::string_view text);

int32_t TextCharCount(std::string_view text);
// Byte offset of character `index`, or text.size() when the text has fewer characters.
size_t TextCharOffset(std::string_view text, uint32_t index);

// Start and count are unsigned: a negative start lies past the end, a negative count reaches it.
std::string TextMid(std::string_view text, uint32_t start, uint32_t count);
std::string TextLeft(std::string_view text, uint32_t count);
std::string TextRight(std::string_view text, uint32_t count);

// -1, 0 or 1 as b sorts before, with or after a, comparing whole characters (a double-byte
// character by its code, so single-byte kana sort before double-byte characters).
int32_t TextCompare(std::string_view a, std::string_view b);
// The same with single-byte letters folded to lower case (as the C library folds), so "_"
// sorts before every letter.
int32_t TextCompareIgnoreCase(std::string_view a, std::string_view b);

// Character index of the first occurrence of part, ignoring the case of single-byte letters;
// -1 when absent, 0 for an empty part.
int32_t TextFindIgnoreCase(std::string_view text, std::string_view part);

// Decimal text to int as the C library's atoi reads it, saturating instead of overflowing.
int32_t TextToInt(std::string_view text);

int32_t CsvCount(std::string_view text);
// Field n (0-based), trimmed of bytes below 0x21, one pair of enclosing quotes removed.
std::string CsvField(std::string_view text, int32_t n);

}  // namespace sorvin
