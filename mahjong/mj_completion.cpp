/*
 * Decides whether a hand is complete and which kinds would complete it. Concealed tiles are first
 * reduced to counts per kind, from which the pair candidates are listed; the shape test then needs
 * only those two. FindWaits reuses the same steps, adding one tile of each kind in turn.
 */
#include "mahjong/mj_completion.h"

#include <cstring>

#include "mahjong/mj_melds.h"

namespace sorvin {

TMjKindCounts CountConcealedKinds(const TMjHand& hand, int32_t slots) {
  TMjKindCounts c{};
  for (int32_t s = 0; s < slots && s < kMjHandSlots; ++s) {
    int32_t code = hand.tiles[s];
    // Counting stops at the first slot without a tile, so tiles must be packed ahead of the empty
    // slots.
    if (!IsMjTileRange(code)) break;
    if (hand.callFlags[s] != kMjConcealed) continue;
    int32_t k = code / 10;
    ++c.n[k];
    if (!IsValidMjKind(k)) c.invalid = true;
  }
  return c;
}

int32_t ListPairCandidates(const TMjKindCounts& counts, int32_t (&pairs)[kMjMaxPairs + 1]) {
  int32_t m = 0;
  for (int32_t k = 1; k < kMjKindSlots && m < kMjMaxPairs; ++k) {
    if (counts.n[k] >= 2) pairs[m++] = k;
  }
  // The closing 0 is why the array has one element more than the maximum.
  pairs[m] = 0;
  return m;
}

bool HasThirteenOrphans(const TMjKindCounts& counts) {
  int32_t sum = 0;
  for (int32_t k : kMjOrphanKinds) {
    if (counts.n[k] == 0) return false;
    sum += counts.n[k];
  }
  return sum == 14;
}

TMjShape TestCompleteCounts(const TMjKindCounts& counts, const int32_t* pairs, int32_t pair_count) {
  // A stray code (a kind ending in 0, or 38, 39) would never be consumed and let a hand pass.
  if (counts.invalid) return kMjShapeNone;
  if (HasThirteenOrphans(counts)) return kMjShapeOrphans;
  // Tested before the melds, so a hand that reads both ways, such as 11223344556677 in one suit,
  // is reported as seven pairs.
  if (pair_count == kMjMaxPairs) return kMjShapeSevenPairs;
  for (int32_t p = 0; p < pair_count; ++p) {
    int32_t n[kMjKindSlots];
    std::memcpy(n, counts.n, sizeof n);
    n[pairs[p]] -= 2;
    if (ReadConcealedMelds(n, [](int32_t, bool) { return true; })) return kMjShapeMelds;
  }
  return kMjShapeNone;
}

TMjShape TestCompleteHand(const TMjHand& hand) {
  TMjKindCounts counts = CountConcealedKinds(hand);
  int32_t pairs[kMjMaxPairs + 1];
  int32_t m = ListPairCandidates(counts, pairs);
  return TestCompleteCounts(counts, pairs, m);
}

int32_t FindWaits(const TMjHand& hand, int32_t (&waits)[kMjHandSlots]) {
  // Slot 13 stands in as code 0, which no test looks at; leaving it uncounted is the same.
  TMjKindCounts counts = CountConcealedKinds(hand, kMjHandSlots - 1);
  for (int32_t& w : waits) w = kMjEndOfList;  // whole lists are compared by the kan test
  int32_t found = 0;
  for (int32_t k = 1; k <= 37; ++k) {
    // With four concealed copies in hand there is no fifth to wait for.
    if (!IsValidMjKind(k) || counts.n[k] >= 4) continue;
    ++counts.n[k];
    int32_t pairs[kMjMaxPairs + 1];
    int32_t m = ListPairCandidates(counts, pairs);
    if (TestCompleteCounts(counts, pairs, m) != kMjShapeNone && found < kMjMaxWaits) waits[found++] = k;
    --counts.n[k];
  }
  return found;
}

}  // namespace sorvin
