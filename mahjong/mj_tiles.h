// Tile codes: kind * 10 + copy (copy 0-3 in wall order). Kinds 1-9 characters, 11-19 circles,
// 21-29 bamboo, 31-34 the winds East to North, 35-37 the dragons; the kinds ending in 0 and 38,
// 39 never occur. Codes from scripts can be anything, so every helper is safe on any int.
#pragma once

#include <cstdint>

namespace sorvin {

constexpr int32_t kMjEmptySlot = 600;  // an empty hand slot (slot 13 of a 13-tile hand)
constexpr int32_t kMjEndOfList = -1;   // ends discards, indicators and wait lists
constexpr int32_t kMjRedFiveA = 150;   // the two red 5-circles
constexpr int32_t kMjRedFiveB = 151;
constexpr int32_t kMjKindSlots = 40;  // counting arrays indexed by kind
constexpr int32_t kMjHandSlots = 14;

constexpr int32_t kMjEast = 31;
constexpr int32_t kMjNorth = 34;
constexpr int32_t kMjWhite = 35;  // 白
constexpr int32_t kMjGreen = 36;  // 發
constexpr int32_t kMjRed = 37;    // 中

constexpr bool IsValidMjKind(int32_t k) { return k >= 1 && k <= 37 && k % 10 != 0 && k != 30; }
// A slot code that lies inside the tile range; anything else (600, -1) ends a hand's count.
constexpr bool IsMjTileRange(int32_t code) { return code >= 0 && code < 400; }
// The kind of a code, or -1 for a code outside the tile range.
constexpr int32_t MjKindOf(int32_t code) { return IsMjTileRange(code) ? code / 10 : -1; }

constexpr bool IsMjSuitKind(int32_t k) { return IsValidMjKind(k) && k < 30; }
constexpr bool IsMjHonourKind(int32_t k) { return k >= 31 && k <= 37; }
constexpr bool IsMjWindKind(int32_t k) { return k >= 31 && k <= 34; }
constexpr bool IsMjDragonKind(int32_t k) { return k >= 35 && k <= 37; }
constexpr int32_t MjFaceOf(int32_t k) { return k % 10; }
constexpr bool IsMjTerminalKind(int32_t k) { return IsMjSuitKind(k) && (k % 10 == 1 || k % 10 == 9); }
constexpr bool IsMjSimpleKind(int32_t k) { return IsMjSuitKind(k) && !IsMjTerminalKind(k); }
constexpr bool IsMjOrphanKind(int32_t k) { return IsMjTerminalKind(k) || IsMjHonourKind(k); }

// The 13 terminal and honour kinds, in the order the thirteen-orphans test walks them.
inline constexpr int32_t kMjOrphanKinds[13] = {1, 9, 11, 19, 21, 29, 31, 32, 33, 34, 35, 36, 37};

// Base meld fu: 4 for terminals and honours, 2 for simples, 0 for anything else.
constexpr int32_t MjBaseFu(int32_t k) { return IsMjOrphanKind(k) ? 4 : IsMjSimpleKind(k) ? 2 : 0; }

// The kind a dora indicator points at: the next face (9 wraps to 1), the next wind, the next
// dragon; -1 for an invalid indicator kind.
constexpr int32_t MjDoraSuccessor(int32_t k) {
  if (IsMjSuitKind(k)) return k % 10 == 9 ? k - 8 : k + 1;
  if (IsMjWindKind(k)) return k == kMjNorth ? kMjEast : k + 1;
  if (IsMjDragonKind(k)) return k == kMjRed ? kMjWhite : k + 1;
  return -1;
}

}  // namespace sorvin
