// A readable mahjong hand notation for tests: concealed tiles as digits followed by their suit
// (m characters, p circles, s bamboo, z honours 1-7 = East South West North 白 發 中; 0p is a red
// five), "+ tile" for the drawn or claimed tile in slot 13, then called groups after bars:
//   "123m456p789s1z +1z | chi 234m | pon 555p | kan 1111z | ankan 9999s"
// Called groups take the leading slots in the order written, the concealed tiles follow in
// ascending order, slot 13 is the "+" tile (without one, the last concealed tile once the hand
// is full, else 600). A malformed text throws std::invalid_argument.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sorvin::test {

struct MjHandSlots {
  std::array<int32_t, 14> tiles;
  std::array<int32_t, 14> callFlags;
  std::array<int32_t, 14> calledMarks;
};

MjHandSlots ParseMjHand(std::string_view text);
// Tile codes in the order written ("1m9p" -> 10, 190); copy 0 except the red five 0p (150).
std::vector<int32_t> MjTileCodes(std::string_view text);
// A list of kinds up to its -1 (at most 14 entries) in the notation: {1, 4, 7, 31} -> "147m1z".
std::string MjKindsText(const int32_t* kinds);

}  // namespace sorvin::test
