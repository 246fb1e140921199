// Internal: what every yaku check of one reading looks at, and the shared counting helpers.
#pragma once

#include <cstdint>

#include "mahjong/mj_evaluate.h"

namespace sorvin {

struct TMjYakuScan {
  TMjDecomposition& r;
  const TMjEvalContext& c;
  const int32_t* kind;  // the kind of each of the 14 slots (-1 outside the tile range)
  int32_t w;            // the winning tile's kind (slot 13)
  const TMjRules& rules;
  int32_t playerCount;
  TMjYakuList& list;

  void Add(int32_t number, int32_t han) { AddYaku(list, number, han, true); }
  bool Open() const;
  // Slots whose kind passes the test.
  template <class Test>
  int32_t CountSlots(Test&& test) const {
    int32_t n = 0;
    for (int32_t s = 0; s < kMjHandSlots; ++s) n += test(kind[s]) ? 1 : 0;
    return n;
  }
  template <class Test>
  bool AllSlots(Test&& test) const {
    return CountSlots(test) == kMjHandSlots;
  }
  int32_t KanSlots() const;  // slots with call flag -1 or 5
};

// Runs starting at kind; only concealed ones unless include_open.
int32_t CountRunsOf(const TMjDecomposition& r, int32_t kind, bool include_open);
// Triplets of kind; only those with mark not above 0 (so not 99) unless include_open.
int32_t CountTripletsOf(const TMjDecomposition& r, int32_t kind, bool include_open);
bool IsHandConcealed(const TMjDecomposition& r);
// Slot s starts a kan group (its implied fourth tile).
bool IsKanGroupStart(const TMjHand& hand, int32_t s);

void CheckBlessingYaku(TMjYakuScan& y);
void CheckAllHonours(TMjYakuScan& y);
void CheckYakuman(TMjYakuScan& y);  // every yakuman of a melds reading, in table order
void CheckOrdinaryYaku(TMjYakuScan& y);
void CheckSevenPairsYaku(TMjYakuScan& y);  // after the all-honours check
void CheckHonourTriplets(TMjYakuScan& y);
void CountDora(TMjYakuScan& y);

}  // namespace sorvin
