// Shape tests on the concealed tiles of a hand: is a 14-tile hand complete, and which kinds
// complete a 13-tile hand. Called groups count as finished melds and are not examined.
#pragma once

#include <cstdint>

#include "mahjong/mj_records.h"

namespace sorvin {

enum TMjShape : int32_t {
  kMjShapeNone = 0,
  kMjShapeMelds = 1,  // a pair and melds
  kMjShapeSevenPairs = 2,
  kMjShapeOrphans = 3,
};

constexpr int32_t kMjMaxPairs = 7;
constexpr int32_t kMjMaxWaits = 13;

struct TMjKindCounts {
  int32_t n[kMjKindSlots];
  bool invalid;  // a counted slot held a code of an invalid kind
};

// Counts the concealed slots (call flag 0) from slot 0, stopping at the first code outside the
// tile range; `slots` limits the walk (13 leaves the drawn tile out).
TMjKindCounts CountConcealedKinds(const TMjHand& hand, int32_t slots = kMjHandSlots);
// Kinds held at least twice, ascending, at most 7, then 0. Returns how many.
int32_t ListPairCandidates(const TMjKindCounts& counts, int32_t (&pairs)[kMjMaxPairs + 1]);

// The shape of prepared counts (the pair candidates are those of the counts).
TMjShape TestCompleteCounts(const TMjKindCounts& counts, const int32_t* pairs, int32_t pair_count);
// The number of concealed tiles is not checked: four called groups and a pair are complete.
TMjShape TestCompleteHand(const TMjHand& hand);

// True when the 13 terminal and honour kinds are all present and add up to 14.
bool HasThirteenOrphans(const TMjKindCounts& counts);

// The kinds that complete slots 0-12 of the hand (slot 13 is ignored and left as it is),
// ascending, -1 after the last; a kind held four times among the concealed tiles is skipped.
// Returns the number of waits.
int32_t FindWaits(const TMjHand& hand, int32_t (&waits)[kMjHandSlots]);

}  // namespace sorvin
