/*
 * Walks CP932 text one character at a time, turning the script's character positions into byte
 * offsets before slicing. TextMid, TextLeft and TextRight all rest on TextCharOffset, which stops
 * at the end of the text. Results of type std::string are copies, while ClipToTextBuffer returns a
 * view into its argument, which must outlive it. The CSV functions split at commas first and
 * CsvField looks at quotes only afterwards.
 */
#include "vm/values/text_ops.h"

#include "host/c_text.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {

// The character at pos as one number: a double-byte character is (lead << 8) | trail.
uint32_t CharCode(std::string_view s, size_t pos, size_t len) {
  uint32_t c = static_cast<uint8_t>(s[pos]);
  return len == 2 ? (c << 8) | static_cast<uint8_t>(s[pos + 1]) : c;
}

uint32_t LowerCode(uint32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

int32_t CompareChars(std::string_view a, std::string_view b, bool fold) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    size_t la = sjis::CharLength(a, i), lb = sjis::CharLength(b, j);
    uint32_t ca = CharCode(a, i, la), cb = CharCode(b, j, lb);
    if (fold) ca = LowerCode(ca), cb = LowerCode(cb);
    // The sign is the reverse of strcmp: "A" against "B" gives 1, because b has the larger code.
    if (ca != cb) return cb > ca ? 1 : -1;
    i += la;
    j += lb;
  }
  // One text is a prefix of the other here and the shorter sorts first, so "ab" against "a" gives
  // -1.
  if (i < a.size()) return -1;
  if (j < b.size()) return 1;
  return 0;
}

bool IsBlank(char c) { return static_cast<uint8_t>(c) < 0x21; }

}  // namespace

std::string_view ClipToTextBuffer(std::string_view text) {
  return text.substr(0, sjis::CutLength(text, kTextBufferBytes - 1));
}

int32_t TextCharCount(std::string_view text) {
  int32_t n = 0;
  for (size_t i = 0; i < text.size(); i += sjis::CharLength(text, i)) ++n;
  return n;
}

size_t TextCharOffset(std::string_view text, uint32_t index) {
  size_t i = 0;
  for (uint32_t k = 0; k < index && i < text.size(); ++k) i += sjis::CharLength(text, i);
  return i;
}

std::string TextMid(std::string_view text, uint32_t start, uint32_t count) {
  size_t from = TextCharOffset(text, start);
  std::string_view rest = text.substr(from);
  return std::string(rest.substr(0, TextCharOffset(rest, count)));
}

std::string TextLeft(std::string_view text, uint32_t count) { return TextMid(text, 0, count); }

std::string TextRight(std::string_view text, uint32_t count) {
  uint32_t n = static_cast<uint32_t>(TextCharCount(text));
  if (count >= n) return std::string(text);
  // With five characters and count 2 the cut starts at character 3; the test above keeps n - count
  // from wrapping below zero.
  return std::string(text.substr(TextCharOffset(text, n - count)));
}

int32_t TextCompare(std::string_view a, std::string_view b) { return CompareChars(a, b, false); }
int32_t TextCompareIgnoreCase(std::string_view a, std::string_view b) { return CompareChars(a, b, true); }

int32_t TextFindIgnoreCase(std::string_view text, std::string_view part) {
  if (part.empty()) return 0;
  std::string hay = sjis::ToUpper(text), needle = sjis::ToUpper(part);
  size_t at = sjis::Find(hay, needle);
  if (at == sjis::npos) return -1;
  // Find answers in bytes, so the characters before the match are counted: byte 2 behind one
  // double-byte character gives index 1.
  return TextCharCount(std::string_view(hay).substr(0, at));
}

int32_t TextToInt(std::string_view text) { return AtoiSaturated(text); }

int32_t CsvCount(std::string_view text) {
  int32_t n = 1;
  for (size_t at = sjis::FindChar(text, ','); at != sjis::npos; at = sjis::FindChar(text, ',', at + 1)) ++n;
  return n;
}

std::string CsvField(std::string_view text, int32_t n) {
  if (n < 0) return "";
  size_t from = 0;
  for (int32_t k = 0; k < n; ++k) {
    size_t comma = sjis::FindChar(text, ',', from);
    if (comma == sjis::npos) return "";
    from = comma + 1;
  }
  // After a trailing comma from equals text.size(), which substr accepts, giving an empty last
  // field.
  std::string_view field = text.substr(from);
  field = field.substr(0, sjis::FindChar(field, ','));
  while (!field.empty() && IsBlank(field.front())) field.remove_prefix(1);
  // A trail byte below 0x21 cannot occur (trail bytes start at 0x40), so trimming the end
  // byte-wise never cuts a character.
  while (!field.empty() && IsBlank(field.back())) field.remove_suffix(1);
  // The size test keeps a lone quote from serving as both ends. Blanks inside the quotes survive,
  // since trimming is already done.
  if (field.size() > 1 && field.front() == '"' && field.back() == '"')
    field = field.substr(1, field.size() - 2);
  return std::string(field);
}

}  // namespace sorvin
