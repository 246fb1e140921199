// The yakuman of a pair-and-melds reading, in the order their rows are listed. The local
// yakuman (人和, 四連刻, 大車輪, 百万石) are part of this rule set.
#include "mahjong/mj_yaku.h"

namespace sorvin {
namespace {

constexpr int32_t kYakuman = 100;

bool AllTriplets(const TMjDecomposition& r) {
  for (int32_t t : r.meldType) {
    if (t != 0) return false;
  }
  return true;
}

// One missing dragon ends the check, so the row needs all three kinds from kMjWhite to kMjRed.
void CheckBigDragons(TMjYakuScan& y) {
  for (int32_t k = kMjWhite; k <= kMjRed; ++k) {
    if (CountTripletsOf(y.r, k, true) == 0) return;
  }
  y.Add(kYakuBigDragons, kYakuman);
}

// No meld may carry a mark above 0. The pair then picks one of two rows, never both: 200 when its
// kind equals y.w, otherwise 100.
void CheckFourConcealed(TMjYakuScan& y) {
  if (!AllTriplets(y.r)) return;
  for (int32_t mark : y.r.meldMark) {
    if (mark > 0) return;
  }
  if (y.r.pairKind == y.w) {
    y.Add(kYakuFourConcealedSingle, 2 * kYakuman);
  } else {
    y.Add(kYakuFourConcealed, kYakuman);
  }
}

void CheckFourStepTriplets(TMjYakuScan& y) {
  if (!AllTriplets(y.r)) return;
  int32_t d = y.r.meldKind[0];
  // The lowest meld kind is searched for, so the melds need not be sorted. A lowest kind of 24
  // then needs triplets of 25, 26 and 27 too; above 26, d + 3 would pass 29.
  for (int32_t k : y.r.meldKind) d = k < d ? k : d;
  if (d > 26) return;
  for (int32_t k = d + 1; k <= d + 3; ++k) {
    if (CountTripletsOf(y.r, k, true) == 0) return;
  }
  y.Add(kYakuFourStepTriplets, kYakuman);
}

void CheckWinds(TMjYakuScan& y) {
  // Four wind melds fill 4 × 3 = 12 slots; three wind melds and a wind pair fill 9 + 2 = 11.
  int32_t winds = y.CountSlots(IsMjWindKind);
  if (winds == 12) y.Add(kYakuBigWinds, 2 * kYakuman);
  if (winds == 11) y.Add(kYakuLittleWinds, kYakuman);
}

bool IsGreenKind(int32_t k) { return k == 22 || k == 23 || k == 24 || k == 26 || k == 28 || k == kMjGreen; }

void CheckBigWheels(TMjYakuScan& y) {
  if (y.r.pairKind == 12 && CountRunsOf(y.r, 13, false) == 2 && CountRunsOf(y.r, 16, false) == 2)
    y.Add(kYakuBigWheels, kYakuman);
}

}  // namespace

// The three rows exclude each other, and a dealer who wins without an own draw gets none of them.
void CheckBlessingYaku(TMjYakuScan& y) {
  if (!y.c.firstTurn) return;
  bool dealer = y.c.seatWind == 0;
  if (dealer && y.c.ownDraw) y.Add(kYakuTenhou, kYakuman);
  if (!dealer && y.c.ownDraw) y.Add(kYakuChiihou, kYakuman);
  if (!dealer && !y.c.ownDraw) y.Add(kYakuRenhou, kYakuman);  // a non-dealer's first-turn ron
}

void CheckAllHonours(TMjYakuScan& y) {
  if (y.AllSlots(IsMjHonourKind)) y.Add(kYakuAllHonours, kYakuman);
}

namespace {

void CheckNineGates(TMjYakuScan& y) {
  if (y.Open() || !IsMjSuitKind(y.kind[0])) return;
  int32_t suit = y.kind[0] / 10;
  int32_t faces[10] = {};
  for (int32_t s = 0; s < kMjHandSlots; ++s) {
    if (!IsMjSuitKind(y.kind[s]) || y.kind[s] / 10 != suit) return;
    ++faces[MjFaceOf(y.kind[s])];
  }
  // Three ones, three nines and one of each face from 2 to 8 make 13 tiles, so the one left over
  // may have any face of the suit.
  if (faces[1] < 3 || faces[9] < 3) return;
  for (int32_t f = 2; f <= 8; ++f) {
    if (faces[f] == 0) return;
  }
  y.Add(kYakuNineGates, kYakuman);
}

void CheckMillionStones(TMjYakuScan& y) {
  auto is_character = [](int32_t k) { return k >= 1 && k <= 9; };
  if (!y.AllSlots(is_character)) return;
  int32_t sum = 0;
  for (int32_t s = 0; s < kMjHandSlots; ++s) {
    int32_t face = MjFaceOf(y.kind[s]);
    // A kan of nines thus gives 18 + 9 + 9 = 36, a plain triplet of nines 27.
    sum += IsKanGroupStart(*y.c.hand, s) ? 2 * face : face;  // a kan's implied fourth tile
  }
  if (sum >= 100) y.Add(kYakuMillionStones, kYakuman);
}

}  // namespace

// The checks are independent, so one hand can collect several rows. Calls run in row order; moving
// one moves its row.
void CheckYakuman(TMjYakuScan& y) {
  CheckBlessingYaku(y);
  CheckAllHonours(y);
  CheckBigDragons(y);
  CheckFourConcealed(y);
  CheckFourStepTriplets(y);
  if (y.KanSlots() == 12) y.Add(kYakuFourKans, kYakuman);
  CheckWinds(y);
  if (y.AllSlots(IsMjTerminalKind)) y.Add(kYakuAllTerminals, kYakuman);
  if (y.AllSlots(IsGreenKind)) y.Add(kYakuAllGreen, kYakuman);
  CheckBigWheels(y);
  CheckNineGates(y);
  CheckMillionStones(y);
}

}  // namespace sorvin
