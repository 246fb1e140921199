// Hand-laid bytes for the saved-state tests: little-endian words appended to a string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvin::test {

inline void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
inline void PutAt32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(v >> (8 * i));
}
// The text and its NUL, padded with zeros to the field's size.
inline void PutField(std::string& out, std::string_view text, size_t size) {
  std::string field(size, '\0');
  field.replace(0, text.size(), text);
  out += field;
}
inline uint32_t Get32(std::string_view in, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(in[at + i])) << (8 * i);
  return v;
}

}  // namespace sorvin::test
