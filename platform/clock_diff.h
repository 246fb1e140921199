// Differences of wrapping 32-bit millisecond stamps: the host clock and the script clock alike.
// A plain subtraction goes wrong once either value wraps; these stay right while the two stamps
// lie less than 2^31 ms apart.
#pragma once

#include <cstdint>

namespace sorvin {

// later - earlier, negative when `later` is in fact the earlier one. Signed stamps (the script
// clock) convert to their 32-bit pattern, which is what the difference needs.
constexpr int32_t ClockDiffMs(uint32_t later, uint32_t earlier) {
  return static_cast<int32_t>(later - earlier);
}

// |a - b|, for "within so many ms" checks that do not care which came first.
constexpr int64_t ClockDistanceMs(uint32_t a, uint32_t b) {
  const int32_t d = ClockDiffMs(a, b);
  return d < 0 ? -int64_t{d} : int64_t{d};
}

}  // namespace sorvin
