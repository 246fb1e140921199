// The message part of a saved game: the window-open flag (i32, little-endian) followed by the
// whole history buffer. One routine serves writing and reading, so the two cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/text/history.h"

namespace sorvin {

constexpr size_t kSavedMessageBytes = 4 + kHistoryBytes;

// Writes the live flag and history into out (exactly kSavedMessageBytes); false when out has
// another size.
bool SaveHistory(std::span<uint8_t> out);
// Takes a saved flag and history back. False, with the live state untouched, when in has
// another size. The flag reads as 0 or 1; records the newest whole records do not reach
// (a damaged or cut chain) are zeroed, so the walks only ever meet well-formed records.
bool LoadHistory(std::span<const uint8_t> in, int32_t* window_flag);

// Zeroes everything before the longest chain of whole records that ends at the buffer's end.
void KeepWholeHistoryRecords(THistoryBuffer& h);

}  // namespace sorvin
