// The yaku numbers the scripts receive in "@M_yaku_no#". Evaluation rows carry the number; the
// name is kept for the debug log only.
#pragma once

#include <cstdint>

namespace sorvin {

enum TYakuNumber : int32_t {
  kYakuNone = -1,  // a free row
  kYakuOther = 0,  // その他: the eighth row once more than eight yaku were listed
  kYakuTenhou,
  kYakuChiihou,
  kYakuRenhou,
  kYakuNineGates,
  kYakuAllGreen,
  kYakuBigWheels,
  kYakuAllHonours,
  kYakuBigDragons,
  kYakuMillionStones,
  kYakuFourKans,
  kYakuFourStepTriplets,
  kYakuAllTerminals,
  kYakuBigWinds,
  kYakuLittleWinds,
  kYakuFourConcealedSingle,
  kYakuFourConcealed,
  kYakuThirteenOrphans,
  kYakuFullFlush,
  kYakuHalfFlush,
  kYakuTerminalsHonours,
  kYakuTwicePureDoubleRun,
  kYakuPureOutside,
  kYakuThreeKans,
  kYakuLittleDragons,
  kYakuThreeConcealed,
  kYakuThreeStepTriplets,
  kYakuAllTriplets,
  kYakuSevenPairs,
  kYakuPureStraight,
  kYakuTripleTriplets,
  kYakuMixedTripleRun,
  kYakuMixedOutside,
  kYakuDoubleReach,
  kYakuLastTile,
  kYakuAfterKan,
  kYakuAllSimples,
  kYakuPinfu,
  kYakuPureDoubleRun,
  kYakuReach,
  kYakuIppatsu,
  kYakuOwnDraw,
  kYakuDoubleEast,
  kYakuDoubleSouth,
  kYakuDoubleWest,
  kYakuDoubleNorth,
  kYakuEast,
  kYakuSouth,
  kYakuWest,
  kYakuNorth,
  kYakuWhite,
  kYakuGreen,
  kYakuRed,
  kYakuDora2,
  kYakuDora3,
  kYakuDora4,
  kYakuDora5,
  kYakuDora6,
  kYakuDora7,
  kYakuDora8,
  kYakuDoraMany,
  kYakuDora1,
  kYakuNumberCount  // 62
};
static_assert(kYakuNumberCount == 62);

// The row name as UTF-8 ("" for a number outside the table).
const char* YakuNameUtf8(int32_t number);

}  // namespace sorvin
