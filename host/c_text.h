// The C runtime's text steps that settings lookups are defined by, made safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sorvin {

// Decimal text as atoi reads it (leading white space, an optional sign, digits up to the first
// other byte; no digits gives 0), but saturated to the int32 range instead of overflowing.
int32_t AtoiSaturated(std::string_view text);

// Clears buffer[0..size) and copies text cut to size - 1 bytes at a character boundary, so the
// result is always terminated. With size 0 nothing is written. `text` may point into `buffer`.
void CopyTextToBuffer(std::string_view text, char* buffer, size_t size);

}  // namespace sorvin
