#include "host/c_text.h"

#include <cstring>
#include <string>

#include "platform/sjis.h"

namespace sorvin {

int32_t AtoiSaturated(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
  int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > kLimit) magnitude = kLimit;  // stays small; the rest only saturates
  }
  int64_t v = negative ? -magnitude : magnitude;
  if (v > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(v);
}

void CopyTextToBuffer(std::string_view text, char* buffer, size_t size) {
  if (size == 0) return;
  std::string copy(text);  // the text may live in the buffer that is about to be cleared
  std::memset(buffer, 0, size);
  std::memcpy(buffer, copy.data(), sjis::CutLength(copy, size - 1));
}

}  // namespace sorvin
