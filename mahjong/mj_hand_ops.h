// Small walks over hands and discard lists shared by the computers and the table rules. Each is
// bounded by its array, whatever the script stored.
#pragma once

#include <algorithm>
#include <cstdint>

#include "mahjong/mj_records.h"

namespace sorvin::mj {

// The leading slots with a non-zero call flag.
inline int32_t CalledSlotCount(const TMjHand& h) {
  int32_t e = 0;
  while (e < kMjHandSlots && h.callFlags[e] != kMjConcealed) ++e;
  return e;
}

// Three slots per called group, counted while a group's first slot has a flag; at most four.
inline int32_t CalledGroupSlots(const TMjHand& h) {
  int32_t g = 0;
  while (g < 4 && h.callFlags[3 * g] != kMjConcealed) ++g;
  return 3 * g;
}

// Sorts the tiles of slots from..13 by ascending code (600 ends up last); flags and marks stay.
inline void SortSlotsFrom(TMjHand& h, int32_t from) {
  if (from >= 0 && from < kMjHandSlots) std::sort(h.tiles + from, h.tiles + kMjHandSlots);
}

// Entries before the -1 (all 40 when there is none).
inline int32_t DiscardCount(const TMjPlayer& p) {
  int32_t n = 0;
  while (n < kMjDiscards && p.discards[n] != kMjEndOfList) ++n;
  return n;
}

inline bool HasDiscardOfKind(const TMjPlayer& p, int32_t kind) {
  int32_t n = DiscardCount(p);
  for (int32_t i = 0; i < n; ++i) {
    if (MjKindOf(p.discards[i]) == kind) return true;
  }
  return false;
}

// Whether any kind of the wait list is one of the player's discards.
inline bool WaitsOnOwnDiscard(const TMjPlayer& p, const int32_t (&waits)[kMjHandSlots]) {
  for (int32_t w = 0; w < kMjHandSlots && waits[w] != kMjEndOfList; ++w) {
    if (HasDiscardOfKind(p, waits[w])) return true;
  }
  return false;
}

}  // namespace sorvin::mj
