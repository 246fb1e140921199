/*
 * Checks how computer players draw, discard, claim tiles and complete hands from a plan made in
 * advance. A plan holds 14 kinds with flags for their groups; a claim or an advance takes matching
 * tiles out of the wall and writes them to the hand. The fixture starts from a sorted wall, a
 * known plan and a scripted random source, so a test can fix each decision by queuing draws in the
 * order the code takes them. The property tests use seeded shuffled walls instead and check rules
 * that hold for any plan.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "mahjong/mj_completion.h"
#include "mahjong/mj_computer.h"
#include "mahjong/mj_planner.h"
#include "tests/mahjong/mj_test_support.h"

namespace sorvin {
namespace {

using test::ScriptedMjRandom;
using test::SeededMjRandom;

// Copies without a length check, so neither list may have more than the plan's 14 slots. In the
// flags 0 marks the pair, 1 to 3 the place in a run and 4 a tile of a triplet.
void SetPlan(TComPlan& plan, std::initializer_list<int32_t> kinds, std::initializer_list<int32_t> flags) {
  std::copy(kinds.begin(), kinds.end(), plan.planKinds);
  std::copy(flags.begin(), flags.end(), plan.planFlags);
}

class MjComputer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The wall comes first, because building it uses the random source too.
    test::NewSortedWall(m, random, 4);
    SetMjRandom(m, &random);
    m.records.table.priorityComputer = 0;
    TComPlan& plan = com().plan;
    // A pair of 1p, a pon of 5p, runs 1-2-3m and 1-2-3s, a pon of East.
    SetPlan(plan, {11, 11, 15, 15, 15, 1, 2, 3, 21, 22, 23, 31, 31, 31},
            {0, 0, 4, 4, 4, 1, 2, 3, 1, 2, 3, 4, 4, 4});
    plan.doNaki = 1;
    plan.progress = 5;
    // Kind 15, copy 2: the discard fits the planned triplet of 5p, so the default setup can claim
    // it.
    m.records.table.lastDiscard = 152;  // 5p
    m.records.table.lastDiscarder = kMjHuman;
    // Has to follow SetPlan, since the shown hand is derived from the plan.
    mj::ShowHandFromPlan(com());
  }
  TMjComputer& com() { return m.records.com[0]; }

  TMjModule m;
  ScriptedMjRandom random;
};

TEST_F(MjComputer, DiscardSlotThresholdsByDiscardCount) {
  struct Case {
    int32_t discards, threshold;
  } cases[] = {{0, 100}, {3, 100}, {4, 70},  {6, 70},  {7, 55},
               {13, 55}, {14, 40}, {17, 40}, {18, 30}, {40, 30}};
  for (const Case& c : cases) {
    // Fills the list first, so that the end mark alone sets the count. With 40 discards there is
    // no room for a mark, and the count has to stop at the array's end.
    std::fill(com().player.discards, com().player.discards + kMjDiscards, 330);
    if (c.discards < kMjDiscards) com().player.discards[c.discards] = kMjEndOfList;
    // The first draw is compared with the threshold and the second names the slot. After 4
    // discards, 69 passes and slot 12 is used, while 70 gives slot 13 without a second draw.
    random.Queue({c.threshold - 1, 12});
    EXPECT_EQ(mj::ComDiscardSlot(m, 0), 12) << c.discards;
    if (c.threshold < 100) {
      random.Queue({c.threshold});
      EXPECT_EQ(mj::ComDiscardSlot(m, 0), 13) << c.discards;
    }
  }
  EXPECT_EQ(random.pending(), 0u);
}

TEST_F(MjComputer, PonRefusalsDrawNothingAndKeepProgress) {
  struct Case {
    const char* what;
    void (*set)(TMjModule&);
  } cases[] = {
      {"tenpai", [](TMjModule& m) { m.records.com[0].tenpai = 1; }},
      {"own discard of the kind",
       [](TMjModule& m) {
         // Tile 150 is another copy of the claimed 152; the refusal goes by kind, 15, and not by
         // the exact tile.
         m.records.com[0].player.discards[0] = 150;
         m.records.com[0].player.discards[1] = kMjEndOfList;
       }},
      {"no calls", [](TMjModule& m) { m.records.com[0].plan.doNaki = 0; }},
      {"four groups called", [](TMjModule& m) { m.records.com[0].player.hand.callFlags[11] = 4; }},
      {"not planned as a pon", [](TMjModule& m) { m.records.table.lastDiscard = 10; }},
      {"not a tile", [](TMjModule& m) { m.records.table.lastDiscard = 600; }},
  };
  for (const Case& c : cases) {
    // Each case gets its own module, so one refusal's setup cannot cause the next refusal.
    TMjModule fresh;
    ScriptedMjRandom none;
    test::NewSortedWall(fresh, none, 4);
    SetMjRandom(fresh, &none);
    fresh.records.com[0] = com();
    fresh.records.table = m.records.table;
    fresh.records.com[0].player.discards[0] = kMjEndOfList;
    fresh.records.table.playerCount = 4;
    c.set(fresh);
    // Taken after the wall was built, which draws as well, so the later comparison covers TryPon
    // alone.
    const int32_t draws = none.draws();
    EXPECT_EQ(mj::TryPon(fresh, 0), 0) << c.what;
    EXPECT_EQ(none.draws(), draws) << c.what;
    EXPECT_EQ(fresh.records.com[0].plan.progress, 5) << c.what;
  }
  m.records.table.playerCount = 3;
  // Three players are the human and computers 0 and 1, so computer 2 is refused even with a plan
  // that would allow the claim.
  m.records.com[2] = com();
  EXPECT_EQ(mj::TryPon(m, 2), 0);  // not seated with three players
  EXPECT_EQ(mj::TryChi(m, -1), 0);
}

TEST_F(MjComputer, PonNeedsTwoLeftOfTheRightCount) {
  // A reserved tile stays in the wall but is not free: of four 5p one is free, too few for the two
  // that a pon takes.
  for (int32_t i = 0; i < 3; ++i) mj::ReserveWallTile(m.wall, 15);
  m.records.table.priorityComputer = 1;  // computer 0 counts free tiles: one left
  random.Queue({1});                     // odd: progress grows before the refusal
  EXPECT_EQ(mj::TryPon(m, 0), 0);
  EXPECT_EQ(com().plan.progress, 6);
  m.records.table.priorityComputer = 0;  // all counts: four left
  random.Queue({0});
  EXPECT_EQ(mj::TryPon(m, 0), 1);
  EXPECT_EQ(com().plan.progress, 6);
}

TEST_F(MjComputer, PonMovesThePlanGroupAndMarksTheClaimedTile) {
  random.Queue({0});
  ASSERT_EQ(mj::TryPon(m, 0), 1);
  const TMjHand& h = com().player.hand;
  // The claimed tile itself takes the marked slot; the other two come from the wall, which drops
  // from four 5p to two.
  EXPECT_EQ(h.tiles[0], 152);
  EXPECT_EQ(h.tiles[1] / 10, 15);
  EXPECT_EQ(h.tiles[2] / 10, 15);
  for (int32_t s = 0; s < 3; ++s) {
    EXPECT_EQ(h.callFlags[s], 4);
    EXPECT_EQ(com().plan.planTiles[s], h.tiles[s]);
    EXPECT_EQ(com().plan.planTileFlags[s], 4);
  }
  EXPECT_EQ(h.calledMarks[0], 1);  // computer 0 from the human: the first slot
  // The called group moves to the front of the plan, and the kinds it passes keep their order. The
  // pair therefore shifts from slots 0 and 1 to 3 and 4.
  const int32_t kinds[] = {15, 15, 15, 11, 11, 1, 2, 3, 21, 22, 23, 31, 31, 31};
  EXPECT_TRUE(std::equal(kinds, kinds + 14, com().plan.planKinds));
  EXPECT_EQ(com().plan.planFlags[3], 0);
  EXPECT_EQ(mj::GetRemainingOfKind(m.wall, 15), 2);
}

TEST_F(MjComputer, TheFourthCallSetsProgressTo15) {
  SetPlan(com().plan, {1, 1, 1, 2, 2, 2, 3, 3, 3, 15, 15, 15, 11, 11},
          {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0});
  // Marks the first three groups as called, which leaves slots 9 to 11 for the fourth.
  for (int32_t s = 0; s < 9; ++s) com().player.hand.callFlags[s] = 4;
  // An odd draw alone would raise progress from 5 to 6, so 15 can only come from the fourth call.
  random.Queue({1});
  ASSERT_EQ(mj::TryPon(m, 0), 1);
  EXPECT_EQ(com().plan.progress, 15);
  EXPECT_EQ(com().player.hand.callFlags[11], 4);
}

TEST_F(MjComputer, ChiPrefersTheMiddleOfARunAndTakesTheOthersFromTheWall) {
  // Kind 2 begins the first run and is the middle of the second. The second run has to win,
  // although it comes later in the plan.
  SetPlan(com().plan, {2, 3, 4, 1, 2, 3, 21, 22, 23, 31, 31, 31, 11, 11},
          {1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 4, 4, 0, 0});
  com().plan.doNaki = 2;
  m.records.table.lastDiscard = 22;
  m.records.table.lastDiscarder = 2;
  random.Queue({0, 1});  // no progress; doNaki 2 wants an even value: refused
  EXPECT_EQ(mj::TryChi(m, 0), 0);
  random.Queue({0, 0});
  ASSERT_EQ(mj::TryChi(m, 0), 1);
  const TMjHand& h = com().player.hand;
  EXPECT_EQ(h.tiles[0] / 10, 1);
  EXPECT_EQ(h.tiles[1], 22);
  EXPECT_EQ(h.tiles[2] / 10, 3);
  EXPECT_EQ(h.calledMarks[1], 1);
  for (int32_t s = 0; s < 3; ++s) {
    EXPECT_EQ(h.callFlags[s], s + 1);
    EXPECT_EQ(com().plan.planTileFlags[s], s + 1);
    EXPECT_EQ(com().plan.planTiles[s], h.tiles[s]);
  }
  const int32_t kinds[] = {1, 2, 3, 2, 3, 4, 21, 22, 23, 31, 31, 31, 11, 11};
  EXPECT_TRUE(std::equal(kinds, kinds + 14, com().plan.planKinds));
  // doNaki 1: one chance in four.
  TMjModule& mm = m;
  mm.records.com[1] = com();
  // The copy carries computer 0's called run, so its hand is emptied and its plan is set again
  // before computer 1 tries.
  mm.records.com[1].player.hand = TMjHand{};
  mm.records.com[1].plan.doNaki = 1;
  SetPlan(mm.records.com[1].plan, {2, 3, 4, 1, 2, 3, 21, 22, 23, 31, 31, 31, 11, 11},
          {1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 4, 4, 0, 0});
  // Two tries of two draws, the first for progress and the second for the decision: 2 is refused
  // and 4 accepted, as only multiples of four pass.
  random.Queue({0, 2, 0, 4});
  EXPECT_EQ(mj::TryChi(m, 1), 0);
  EXPECT_EQ(mj::TryChi(m, 1), 1);
}

TEST(MjCalledFrom, PositionTablesByPlayerCount) {
  // The seat before the claimer gives slot 0, the one opposite 1 and the one after 2, with the
  // human as seat 3. With three players seat 2 is skipped, so computer 1 claiming from the human
  // gives 2. Pairs outside the tables give 1.
  struct Case {
    int32_t players, claimer, discarder, slot;
  } cases[] = {
      {3, 0, 1, 2}, {3, 0, 3, 0}, {3, 1, 0, 0}, {3, 1, 3, 2}, {4, 0, 1, 2},  {4, 0, 2, 1},
      {4, 0, 3, 0}, {4, 1, 0, 0}, {4, 1, 2, 2}, {4, 1, 3, 1}, {4, 2, 0, 1},  {4, 2, 1, 0},
      {4, 2, 3, 2}, {2, 0, 3, 1}, {4, 0, 0, 1}, {4, 0, 9, 1}, {3, 0, -1, 1}, {4, 5, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mj::CalledFromPosition(c.players, c.claimer, c.discarder), c.slot)
        << c.players << " " << c.claimer << " " << c.discarder;
  }
}

TEST_F(MjComputer, AnInfeasibleOrEmptyPlanChangesNothing) {
  // Takes all four East tiles out of the wall, so the planned East triplet can no longer be built.
  for (int32_t i = 0; i < 4; ++i) mj::TakeTileOfKind(m.wall, 31);
  const TMjWall wall = m.wall;
  const TMjComputer before = com();
  EXPECT_FALSE(mj::IsPlanFeasible(m, 0));
  EXPECT_EQ(mj::AdvanceHand(m, 0, 10), 0);
  EXPECT_EQ(mj::CompleteHand(m, 0), 0);
  // Compares the whole structures, so even a partial change made before the refusal is caught.
  EXPECT_EQ(std::memcmp(&wall, &m.wall, sizeof wall), 0);
  EXPECT_EQ(std::memcmp(&before, &com(), sizeof before), 0);
  EXPECT_EQ(random.pending(), 0u);

  std::fill(com().plan.planKinds, com().plan.planKinds + 14, -1);
  mj::ShowHandFromPlan(com());
  EXPECT_EQ(com().player.hand.tiles[4], kMjEmptySlot);
  EXPECT_EQ(mj::AdvanceHand(m, 0, 10), 0);
}

// A complete plan less any one tile waits on that tile's kind; advancing always leaves a
// waiting 13-tile hand whose tiles left the wall.
TEST(MjComputerProperty, AdvancedHandsWaitAndTheirTilesLeaveTheWall) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    TMjModule m;
    SeededMjRandom random(seed);
    // The player count runs through 2, 3 and 4: seed 1 gives 2 + 1 % 3 = 3.
    test::NewShuffledWall(m, random, 2 + seed % 3);
    for (int32_t p = 0; p < kMjComputers; ++p) m.records.com[p].level = 1 + (seed * 7 + p * 13) % 53;
    mj::PlanComHands(m, 1);
    std::vector<int32_t> held;
    for (int32_t p = 0; p < m.records.table.playerCount - 1; ++p) {
      TMjComputer& com = m.records.com[p];
      TMjHand plan{};
      // Copy 0 is enough for each tile, because the wait search goes by kind.
      for (int32_t s = 0; s < 14; ++s) plan.tiles[s] = com.plan.planKinds[s] * 10;
      for (int32_t s = 0; s < 14; ++s) {
        TMjHand less = plan;
        // Moves the tile under test to slot 13, which FindWaits ignores, and leaves a 13-tile hand
        // without it.
        std::swap(less.tiles[s], less.tiles[13]);
        int32_t waits[14];
        FindWaits(less, waits);
        ASSERT_NE(std::find(waits, waits + 14, com.plan.planKinds[s]), waits + 14) << seed;
      }
      const bool feasible = mj::IsPlanFeasible(m, p);
      ASSERT_EQ(mj::AdvanceHand(m, p, 10 * (1 + seed % 30)), feasible ? 1 : 0) << seed;
      // An infeasible plan leaves no advanced hand, so there is nothing to add to held.
      if (!feasible) continue;
      ASSERT_EQ(com.player.hand.tiles[13], kMjEmptySlot);
      ASSERT_GE(FindWaits(m, com.player.hand), 1) << "seed " << seed << " computer " << p;
      held.insert(held.end(), com.player.hand.tiles, com.player.hand.tiles + 13);
    }
    for (int32_t t : held) {
      ASSERT_TRUE(IsValidMjKind(t / 10)) << t;
      // Looks only at the part of the wall still to be drawn, from next on.
      ASSERT_EQ(std::count(m.wall.tiles + m.wall.next, m.wall.tiles + m.wall.size, t), 0) << t;
    }
    std::sort(held.begin(), held.end());
    // After sorting, equal codes are neighbours, so this finds a tile held twice in one hand or by
    // two computers.
    ASSERT_EQ(std::adjacent_find(held.begin(), held.end()), held.end()) << "seed " << seed;
  }
}

// The human waits on 1m and 4m; a level-20 computer never keeps either.
TEST(MjComputerProperty, Level20NeverKeepsAHumanWinningTile) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    TMjModule m;
    SeededMjRandom random(seed);
    test::NewShuffledWall(m, random, 4);
    test::SetHand(m.records.human.hand, "23m456p789s111z99p");
    m.records.com[0].level = 20;
    // Makes the plan pull toward a tile the human wins on, so the level rule has to overrule
    // usefulness.
    for (int32_t& k : m.records.com[0].plan.planKinds) k = 1;  // 1m would be the most useful
    for (int32_t turn = 0; turn < 40; ++turn) {
      int32_t t = mj::ComDraw(m, 0);
      ASSERT_TRUE(t / 10 != 1 && t / 10 != 4) << "seed " << seed << " turn " << turn << " tile " << t;
    }
    // The human's hand must come out of the computer's draws with slot 13 still empty.
    EXPECT_EQ(m.records.human.hand.tiles[13], kMjEmptySlot);
  }
}

TEST_F(MjComputer, NonTenpaiDrawKeepsTheLeastUsefulOfFour) {
  // Candidates 10, 11, 12, 13: all 1m, so the extra rand() % 4 decides (the first lowest).
  random.Queue({3, 2, 1, 1, 0, 0, 0});
  // The extra values are 3, 2, 1 and 1. The third and fourth candidates tie at the lowest, and the
  // earlier one, tile 12, is kept.
  EXPECT_EQ(mj::ComDraw(m, 0), 12);
  EXPECT_EQ(random.pending(), 0u);
  EXPECT_EQ(mj::ComDraw(m, 5), 0);  // no such computer: nothing drawn
}

}  // namespace
}  // namespace sorvin
