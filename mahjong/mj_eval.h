// Hand evaluation records: the readings of a complete hand, the yaku rows and the evaluation
// context that the scripts receive through the result block.
#pragma once

#include <cstdint>

#include "mahjong/mj_records.h"
#include "mahjong/mj_yaku_table.h"

namespace sorvin {

// A yakuman has 100 han, a double 200, a triple 300.
struct TYakuRow {
  int32_t number = kYakuNone;  // TYakuNumber; kYakuNone marks a free row
  int32_t han = 0;
};

// A decomposition, 24 ints. Marks: 0 concealed; 1, 2, ... the number of the called group in
// call order; -2 a closed kan; 99 a concealed triplet that the winning discard completed.
struct TMjDecomposition {
  int32_t kind = -1;  // -1 end record, 0 a pair and four melds, 1 seven pairs, 2 thirteen orphans
  int32_t pairKind = 0;
  int32_t pairFu = 0;
  int32_t meldKind[4] = {};  // a run's lowest kind, a triplet's kind
  int32_t meldType[4] = {};  // 1 run, 0 triplet or kan
  int32_t meldMark[4] = {};
  int32_t meldFu[4] = {};
  int32_t fu = 0;
  int32_t han = 0;
  int32_t ron = 0;
  int32_t dealerShare = 0;
  int32_t nonDealerShare = 0;
};
static_assert(sizeof(TMjDecomposition) == 24 * sizeof(int32_t));

constexpr int32_t kMjMarkClosedKan = -2;
constexpr int32_t kMjMarkRonTriplet = 99;
constexpr int32_t kMjReadingEnd = -1;
constexpr int32_t kMjReadingMelds = 0;
constexpr int32_t kMjReadingSevenPairs = 1;
constexpr int32_t kMjReadingOrphans = 2;
constexpr int32_t kMjMaxReadings = 3;
constexpr int32_t kMjDoraList = 24;

// A mark is open when mark mod 99 is above 0: 0, -2 and 99 count as concealed.
constexpr bool IsMjMarkOpen(int32_t mark) { return mark % 99 > 0; }

struct TMjYakuList {
  TYakuRow rows[kMjYakuRows];
  int32_t totalHan = 0;
  int32_t yakuHan = 0;  // dora excluded
};

struct TMjEvalContext {
  TYakuRow rows[kMjYakuRows];
  int32_t fu, han;
  int32_t ron, dealerShare, nonDealerShare;  // this order here; the result block differs
  int32_t ownDraw, reach, seatWind, roundWind, kanJustMade, reachJustDeclared, firstTurn, lastTile;
  const int32_t* dora;   // kMjDoraList entries
  const TMjHand* hand;   // the evaluated player's arrays
  const int32_t* waits;  // the module's wait list
};

// Rewritten by every evaluation.
struct TMjEvalWork {
  int32_t dora[kMjDoraList];
  int32_t slotKind[kMjHandSlots];
  TMjDecomposition readings[kMjMaxReadings + 1];  // the end record follows the last reading
  TMjYakuList lists[kMjMaxReadings];
};

}  // namespace sorvin
