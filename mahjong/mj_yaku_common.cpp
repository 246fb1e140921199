/*
 * Counting and list helpers shared by the yaku checks. A check asks about the runs, triplets and
 * openness of a reading, then reports through AddYaku, which keeps the rows and the han sums in
 * step. CountDora reports the same way, but its han do not count as yaku.
 */
#include "mahjong/mj_yaku.h"

namespace sorvin {

bool TMjYakuScan::Open() const { return !IsHandConcealed(r); }

int32_t TMjYakuScan::KanSlots() const {
  int32_t n = 0;
  for (int32_t f : c.hand->callFlags) n += f == kMjClosedKan || f == kMjOpenKan ? 1 : 0;
  return n;
}

int32_t CountRunsOf(const TMjDecomposition& r, int32_t kind, bool include_open) {
  int32_t n = 0;
  for (int32_t i = 0; i < 4; ++i) {
    if (r.meldType[i] == 1 && r.meldKind[i] == kind && (include_open || !IsMjMarkOpen(r.meldMark[i]))) ++n;
  }
  return n;
}

int32_t CountTripletsOf(const TMjDecomposition& r, int32_t kind, bool include_open) {
  int32_t n = 0;
  for (int32_t i = 0; i < 4; ++i) {
    if (r.meldType[i] == 0 && r.meldKind[i] == kind && (include_open || r.meldMark[i] <= 0)) ++n;
  }
  return n;
}

bool IsHandConcealed(const TMjDecomposition& r) {
  for (int32_t mark : r.meldMark) {
    if (IsMjMarkOpen(mark)) return false;
  }
  return true;
}

bool IsKanGroupStart(const TMjHand& hand, int32_t s) {
  int32_t f = hand.callFlags[s];
  // A kan fills three slots, so the first of them stands in once for the fourth tile.
  return s % 3 == 0 && (f == kMjClosedKan || f == kMjOpenKan);
}

void AddYaku(TMjYakuList& list, int32_t number, int32_t han, bool is_yaku) {
  TYakuRow* free_row = nullptr;
  for (TYakuRow& row : list.rows) {
    if (row.number == kYakuNone) {
      free_row = &row;
      break;
    }
  }
  if (free_row) {
    *free_row = TYakuRow{number, han};
  } else {
    // A ninth entry merges into the last row: 1 han there and 2 new ones become kYakuOther with 3,
    // so the rows still add up to totalHan.
    TYakuRow& last = list.rows[kMjYakuRows - 1];
    last.number = kYakuOther;
    last.han += han;
  }
  list.totalHan += han;
  if (is_yaku) list.yakuHan += han;
}

void CountDora(TMjYakuScan& y) {
  const TMjHand& hand = *y.c.hand;
  int32_t n = 0;
  for (int32_t s = 0; s < kMjHandSlots; ++s) {
    // The list holds at most 24 indicators and may be full without its -1.
    for (int32_t d = 0; d < kMjDoraList && y.c.dora[d] >= 0; ++d) {
      int32_t next = MjDoraSuccessor(MjKindOf(y.c.dora[d]));
      if (next < 0 || y.kind[s] != next) continue;
      // Indicators add up, even equal ones. A kan of the dora kind counts 2 + 1 + 1 = 4 for one
      // indicator.
      n += IsKanGroupStart(hand, s) ? 2 : 1;
    }
  }
  // Red fives count in every two-player game, whatever the switches say.
  if (y.playerCount == 2 || (y.rules.akau && y.rules.conEn)) {
    for (int32_t code : hand.tiles) n += code == kMjRedFiveA || code == kMjRedFiveB ? 1 : 0;
  }
  if (n == 0) return;
  static constexpr int32_t kRowOf[] = {kYakuNone, kYakuDora1, kYakuDora2, kYakuDora3, kYakuDora4};
  AddYaku(y.list, n < 5 ? kRowOf[n] : kYakuDoraMany, n, false);
}

}  // namespace sorvin
