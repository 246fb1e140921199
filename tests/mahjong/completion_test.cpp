#include <gtest/gtest.h>

#include "mahjong/mj_completion.h"
#include "mahjong/mj_module.h"
#include "tests/mahjong/mj_test_support.h"
#include "tests/support/mahjong_hands.h"

namespace sorvin {
namespace {

using test::MjKindsText;
using test::SetHand;

struct ShapeCase {
  const char* hand;
  TMjShape shape;
};

TEST(MjCompletion, ShapeOfFourteenTileHands) {
  const ShapeCase cases[] = {
      {"1112345678999m +5m", kMjShapeMelds},
      {"19m19p19s1234567z +7z", kMjShapeOrphans},
      // Seven pairs is tested before the pair and two double runs.
      {"11223344556677m", kMjShapeSevenPairs},
      {"1111m22p33p44s55s66s", kMjShapeNone},  // a four of a kind is not two pairs
      {"123m456p789s111z22z", kMjShapeMelds},
      {"123m456p789s1123z", kMjShapeNone},
      {"11m | pon 222m | chi 345m | kan 6666p | ankan 7777s", kMjShapeMelds},  // tile count unchecked
      {"111z222z333z444z55z", kMjShapeMelds},
      {"1123z456m456p4567s", kMjShapeNone},  // honours must be 0 or 3
      {"899m11z +1m", kMjShapeNone},         // no run wraps from 9 to 1
  };
  for (const ShapeCase& c : cases) {
    TMjHand h{};
    SetHand(h, c.hand);
    EXPECT_EQ(TestCompleteHand(h), c.shape) << c.hand;
  }
}

TEST(MjCompletion, EmptySlotStopsTheCount) {
  TMjHand h{};
  SetHand(h, "123m456p789s111z2z +2z");
  EXPECT_EQ(TestCompleteHand(h), kMjShapeMelds);
  h.tiles[9] = kMjEmptySlot;  // the count ends here: 123m456p789s alone has no pair
  EXPECT_EQ(TestCompleteHand(h), kMjShapeNone);
}

// Codes of invalid kinds from a script used to be counted: a stray 38x tile was never consumed,
// and 8-9-"10" read as a run across the suits.
TEST(MjCompletion, InvalidKindsNeverComplete) {
  TMjHand h{};
  SetHand(h, "123m456p789s11z");
  EXPECT_EQ(TestCompleteHand(h), kMjShapeMelds);
  h.tiles[11] = 385;
  EXPECT_EQ(TestCompleteHand(h), kMjShapeNone);
  h.tiles[11] = 5;  // kind 0
  EXPECT_EQ(TestCompleteHand(h), kMjShapeNone);
  SetHand(h, "89m456p789s123s11z");
  h.tiles[13] = 100;
  EXPECT_EQ(TestCompleteHand(h), kMjShapeNone);
  SetHand(h, "11111m22m456p789s");  // five of a kind would be left unconsumed
  EXPECT_EQ(TestCompleteHand(h), kMjShapeNone);
}

struct WaitCase {
  const char* hand;  // 13 tiles; slot 13 is whatever the text puts there
  const char* waits;
};

TEST(MjCompletion, WaitsOfThirteenTileHands) {
  const WaitCase cases[] = {
      {"1112345678999m", "123456789m"},
      {"19m19p19s1234567z", "19m19p19s1234567z"},
      {"19m19p19s1234566z", "7z"},
      {"1111m234m567m999p", "47m"},  // a fifth 1m is never listed
      {"123m456p789s1112z", "2z"},
      {"5p | pon 111z | pon 222z | pon 333z | pon 444z", "5p"},
      {"1234m +7z", "14m"},  // slot 13 is ignored
      {"13579m2468p1357s", ""},
      {"1122334455667m", "147m"},
  };
  for (const WaitCase& c : cases) {
    TMjHand h{};
    SetHand(h, c.hand);
    int32_t before = h.tiles[13];
    int32_t waits[kMjHandSlots];
    int32_t n = FindWaits(h, waits);
    EXPECT_EQ(MjKindsText(waits), c.waits) << c.hand;
    EXPECT_EQ(waits[n], kMjEndOfList) << c.hand;
    EXPECT_EQ(h.tiles[13], before);
  }
}

TEST(MjCompletion, ModuleWaitListIsTheContextsAndFullyCleared) {
  TMjModule m;
  SetHand(m.records.human.hand, "1112345678999m");
  EXPECT_EQ(FindWaits(m, m.records.human.hand), 9);
  SetHand(m.records.human.hand, "123m456p789s1112z");
  EXPECT_EQ(FindWaits(m, m.records.human.hand), 1);
  EXPECT_EQ(m.context.waits, GetWaitList(m));
  for (int32_t i = 1; i < kMjHandSlots; ++i) EXPECT_EQ(GetWaitList(m)[i], kMjEndOfList) << i;
}

}  // namespace
}  // namespace sorvin
