// Building and reading the records themselves.
#include <cstdio>

#include "graphics/text/text_command.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {

constexpr size_t kFieldChars = 10;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string FormatTextCommand(char kind, std::initializer_list<int32_t> values, std::string_view tail) {
  std::string r(1, kind);
  for (int32_t v : values) {
    char field[kFieldChars + 1];
    // The cast turns a negative value into eight hex digits: 'c' with 255 and -1 becomes
    // "c0x000000ff0xffffffff".
    std::snprintf(field, sizeof field, "0x%08x", static_cast<uint32_t>(v));
    r += field;
  }
  tail = tail.substr(0, tail.find('\0'));
  // The tail gets what the fields leave: with the four fields of 'f' the record is 41 bytes long,
  // so 559 remain for the face.
  const size_t room = r.size() < kMaxTextCommandBytes ? kMaxTextCommandBytes - r.size() : 0;
  r.append(tail.substr(0, sjis::CutLength(tail, room)));
  return r;
}

int32_t TextCommandField(std::string_view record, int k) {
  // Field 0 starts at byte 1, field 1 at byte 11. A negative k wraps here, but the next line
  // rejects it before the offset is used.
  const size_t at = 1 + kFieldChars * static_cast<size_t>(k);
  if (k < 0 || record.size() < at + kFieldChars) return 0;
  if (record[at] != '0' || (record[at + 1] != 'x' && record[at + 1] != 'X')) return 0;
  uint32_t v = 0;
  for (size_t d = at + 2; d < at + kFieldChars; ++d) {
    const int h = HexDigit(record[d]);
    if (h < 0) return 0;
    v = v << 4 | static_cast<uint32_t>(h);
  }
  return static_cast<int32_t>(v);
}

// A record that ends at or before the last field gives an empty view.
std::string_view TextCommandTail(std::string_view record, int fields) {
  const size_t at = 1 + kFieldChars * static_cast<size_t>(fields);
  return at < record.size() ? record.substr(at) : std::string_view{};
}

}  // namespace sorvin
