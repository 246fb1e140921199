#include <gtest/gtest.h>

#include "mahjong/mj_computer.h"
#include "mahjong/mj_luck.h"
#include "tests/mahjong/mj_test_support.h"

namespace sorvin {
namespace {

using test::ScriptedMjRandom;

// 1m-2m-3m needs the 1m: a hand that wins on 1m (and 4m) with the East triplet.
constexpr const char* kWaitsOn1m = "23m456p789s111z99p";

class MjLuck : public ::testing::Test {
 protected:
  void SetUp() override {
    test::NewSortedWall(m, random, 4);  // draws 10, 11, 12, 13, 20, 21, ...
    SetMjRandom(m, &random);
    test::SetHand(m.records.human.hand, kWaitsOn1m);
  }
  TMjModule m;
  ScriptedMjRandom random;
  int32_t Shuffle() const { return 2 * 136; }
};

TEST_F(MjLuck, NoLuckIsAPlainDrawAfterExactlyTwoValues) {
  random.Queue({0, 0});
  EXPECT_EQ(mj::MyDraw(m), 10);
  EXPECT_EQ(random.draws(), Shuffle() + 2);
}

// Luck 115 passes any value (459 < 460); the first of the equally winning 1m stays, and the
// other four go back in candidate order, each on top of the last (a value of 0).
TEST_F(MjLuck, GoodLuckKeepsTheFirstBestOfFive) {
  m.records.human.luck = 115;
  random.Queue({459, 0, 0, 0, 0});
  EXPECT_EQ(mj::MyDraw(m), 10);
  EXPECT_EQ(random.pending(), 0u);
  for (int32_t expected : {20, 13, 12, 11}) EXPECT_EQ(mj::DrawFromWall(m.wall), expected);
  EXPECT_EQ(m.records.human.hand.tiles[13], kMjEmptySlot);
}

TEST_F(MjLuck, BadLuckKeepsTheWorstOfFive) {
  m.records.human.unluck = 115;
  random.Queue({0, 459, 0, 0, 0, 0});
  EXPECT_EQ(mj::MyDraw(m), 20);  // 2m does not win; the four 1m do
  for (int32_t expected : {13, 12, 11, 10}) EXPECT_EQ(mj::DrawFromWall(m.wall), expected);
}

TEST_F(MjLuck, LuckTimesFourDoesNotOverflow) {
  m.records.human.luck = INT32_MAX;
  m.records.human.unluck = INT32_MIN;
  random.Queue({459, 0, 0, 0, 0});
  EXPECT_EQ(mj::MyDraw(m), 10);
}

TEST_F(MjLuck, RatingOfWinningAndOtherTiles) {
  EXPECT_GE(mj::RateTileForMe(m, 10), 1000);
  test::SetHand(m.records.human.hand, "255m88p123z7799s");
  for (int32_t& c : m.ratingCounts) c = 0;
  for (int32_t code : m.records.human.hand.tiles) {
    if (code >= 1 && code <= 379) ++m.ratingCounts[code / 10];
  }
  struct Case {
    int32_t tile, rating;
  } cases[] = {
      {280, 4 + 4 + 5 + 2},  // 8s: both neighbours twice, the closed-wait fill, 7s and 9s held
      {310, 5 + 4},          // East: held once, and 1z, 2z, 3z, 9s of the orphan kinds
      {40, 4 + 2 + 1},       // 4m: 5m twice, 2m once, and 5m among the odd faces
      {600, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(mj::RateTileForMe(m, c.tile), c.rating) << c.tile;
  EXPECT_EQ(m.records.human.hand.tiles[13], kMjEmptySlot);
}

// A tenpai computer past its unluck test may get the first winning tile of four candidates.
TEST_F(MjLuck, TenpaiComputerLuckyDraw) {
  TMjComputer& com = m.records.com[0];
  com.tenpai = 1;
  com.player.luck = 100;
  TMjHand plan{};
  test::SetHand(plan, kWaitsOn1m);
  std::copy(plan.tiles, plan.tiles + kMjHandSlots, com.plan.planTiles);
  random.Queue({1, 0, 0, 0, 0});  // past unluck 0, lucky, three returns
  EXPECT_EQ(mj::ComDraw(m, 0), 10);
  EXPECT_EQ(random.pending(), 0u);
  EXPECT_EQ(com.player.hand.tiles[13], kMjEmptySlot);
  EXPECT_EQ(com.player.hand.tiles[0], plan.tiles[0]);  // shown from the planned tiles

  // Waiting on 3m only: no candidate wins, all four go back and a plain draw follows.
  test::SetHand(plan, "12m456p789s111z99p");
  std::copy(plan.tiles, plan.tiles + kMjHandSlots, com.plan.planTiles);
  random.Queue({1, 0, 0, 0, 0, 0});
  EXPECT_EQ(mj::ComDraw(m, 0), 20);  // the last candidate returned, on top
  EXPECT_EQ(random.pending(), 0u);
}

}  // namespace
}  // namespace sorvin
