/*
 * Plans computer hands through mj::PlanComHands and checks the plans left in the module's computer
 * records. Broad sweeps over player counts, levels and seeds test rules that must hold for
 * whatever is drawn, while scripted sources pin single choices and the number of draws they take.
 * In each test the random source is installed and the table and computer settings are filled in
 * before planning, because the planner reads them from the module. Scripted tests depend on the
 * exact order in which the planner draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "mahjong/mj_completion.h"
#include "mahjong/mj_plan_groups.h"
#include "mahjong/mj_planner.h"
#include "tests/mahjong/mj_test_support.h"
#include "tests/support/mahjong_hands.h"

namespace sorvin {
namespace {

using test::ScriptedMjRandom;
using test::SeededMjRandom;

// Scripted values first, then a seeded sequence: pins the first choices of a whole planning.
class PrefixedRandom : public TMjRandom {
 public:
  PrefixedRandom(std::initializer_list<int32_t> first, uint32_t seed) : seeded_(seed) {
    prefix_.Queue(first);
  }
  // Switching on pending() means the scripted source is never asked while empty, which would fail
  // the test.
  int32_t Next() override { return prefix_.pending() ? prefix_.Next() : seeded_.Next(); }

 private:
  ScriptedMjRandom prefix_;
  SeededMjRandom seeded_;
};

class ConstantRandom : public TMjRandom {
 public:
  explicit ConstantRandom(int32_t v) : v_(v) {}
  int32_t Next() override { return v_; }

 private:
  int32_t v_;
};

// Only a plan with -1 in all slots counts as empty; a partly filled one goes on to PlanProblems
// and fails there.
bool IsEmptyPlan(const TComPlan& plan) {
  return std::all_of(plan.planKinds, plan.planKinds + kMjHandSlots, [](int32_t k) { return k == -1; });
}

// What is wrong with a plan, or "" when its kinds form a complete hand, its flags match its
// groups and no kind is planned more than four times.
std::string PlanProblems(const TComPlan& plan) {
  TMjHand hand{};
  int32_t count[kMjKindSlots] = {};
  for (int32_t s = 0; s < kMjHandSlots; ++s) {
    int32_t k = plan.planKinds[s];
    // Has to come before the count, since the kind is used as an index into it.
    if (!IsValidMjKind(k)) return "slot " + std::to_string(s) + " has no kind";
    if (++count[k] > 4) return "kind " + std::to_string(k) + " more than four times";
    // Tile codes are ten times the kind, so kind 21 becomes 210. The call flags stay zero, which
    // presents the plan as an uncalled hand.
    hand.tiles[s] = k * 10;
  }
  if (TestCompleteHand(hand) == kMjShapeNone) return "not complete";
  const int32_t* f = plan.planFlags;
  const int32_t* k = plan.planKinds;
  // Without group flags there is nothing to walk, and the completeness test above has already
  // accepted the shape.
  if (std::all_of(f, f + kMjHandSlots, [](int32_t v) { return v == 0; })) return "";  // pairs or orphans
  // Steps from group to group: flags 0 0 mark a pair, 1 2 3 a run and 4 4 4 a triplet. Kinds 1 2 3
  // 5 5 with flags 1 2 3 0 0 move s from 0 to 3 to 5. The bounds tests come first in each
  // condition, so a group cut off at the end is reported and not read past the array.
  for (int32_t s = 0; s < kMjHandSlots;) {
    if (f[s] == 0) {
      if (s + 1 >= kMjHandSlots || f[s + 1] != 0 || k[s + 1] != k[s])
        return "bad pair at " + std::to_string(s);
      s += 2;
    } else if (s + 2 < kMjHandSlots && f[s] == 1 && f[s + 1] == 2 && f[s + 2] == 3 && k[s + 1] == k[s] + 1 &&
               k[s + 2] == k[s] + 2) {
      s += 3;
    } else if (s + 2 < kMjHandSlots && f[s] == 4 && f[s + 1] == 4 && f[s + 2] == 4 && k[s + 1] == k[s] &&
               k[s + 2] == k[s]) {
      s += 3;
    } else {
      return "bad group at " + std::to_string(s);
    }
  }
  return "";
}

// Three players: no characters 2-8 except in the unguarded three-suit runs, and no North in a
// pair or triplet of a class-picked plan (seven pairs and the fixed set may hold it).
std::string ThreePlayerProblems(const TComPlan& plan, int32_t level) {
  const int32_t* k = plan.planKinds;
  const int32_t* f = plan.planFlags;
  bool three_suit = false;
  for (int32_t a = 0; a + 2 < kMjHandSlots; ++a) {
    for (int32_t b = 0; b + 2 < kMjHandSlots; ++b) {
      // A character run starting at kind 3 beside one starting at 13 sets this, and the character
      // check below is then skipped for the whole plan.
      three_suit = three_suit || (f[a] == 1 && f[b] == 1 && k[a] < 10 && k[b] == k[a] + 10);
    }
  }
  for (int32_t s = 0; s < kMjHandSlots; ++s) {
    if (k[s] >= 2 && k[s] <= 8 && !three_suit) return "character " + std::to_string(k[s]);
  }
  const bool all_zero = std::all_of(f, f + kMjHandSlots, [](int32_t v) { return v == 0; });
  // Level 29 is exempt for its fixed set, and all-zero flags exempt seven pairs. A single North is
  // accepted, as thirteen orphans needs one.
  if (!all_zero && level != 29 && std::count(k, k + kMjHandSlots, kMjNorth) >= 2) return "North set";
  return "";
}

TEST(MjPlanner, EveryLevelAndPlayerCountPlansCompleteHands) {
  for (int32_t players = 2; players <= 4; ++players) {
    for (int32_t level = 0; level <= 54; ++level) {
      for (uint32_t seed = 1; seed <= 24; ++seed) {
        TMjModule m;
        // The factor is larger than the highest level, so no two pairs of seed and level share a
        // state: seed 1 at level 3 gives 7922. The player counts do reuse the same seeds.
        SeededMjRandom random(seed * 7919 + level);
        test::NewShuffledWall(m, random, players);
        for (TMjComputer& c : m.records.com) {
          c.level = level;
          c.strength = 3;
          // Set to 1 so that the check for 0 below proves planning resets it.
          c.tenpai = 1;
        }
        mj::PlanComHands(m, 2);
        const std::string where = std::to_string(players) + " players, level " + std::to_string(level) +
                                  ", seed " + std::to_string(seed);
        const int32_t priority = m.records.table.priorityComputer;
        // There is one computer fewer than players, so with three players the index is 0 or 1.
        ASSERT_TRUE(priority >= 0 && priority <= players - 2) << where;
        for (int32_t p = 0; p < players - 1; ++p) {
          const TComPlan& plan = m.records.com[p].plan;
          EXPECT_EQ(m.records.com[p].tenpai, 0);
          if (IsEmptyPlan(plan)) {
            ASSERT_TRUE(level == 0 || level == 54) << where;
            continue;
          }
          ASSERT_EQ(PlanProblems(plan), "") << where << ": " << test::MjKindsText(plan.planKinds);
          ASSERT_EQ(players == 3 ? ThreePlayerProblems(plan, level) : "", "") << where;
        }
        // The priority computer's kinds, and only those, are reserved in the wall.
        for (int32_t i = m.wall.next; i < m.wall.size; ++i) {
          // Starts at wall.next, so tiles already drawn are left out. Dividing a tile code by ten
          // drops the copy digit and leaves the kind.
          if (!m.wall.reserved[i]) continue;
          const int32_t* kinds = m.records.com[priority].plan.planKinds;
          ASSERT_NE(std::find(kinds, kinds + kMjHandSlots, m.wall.tiles[i] / 10), kinds + kMjHandSlots)
              << where;
        }
      }
    }
  }
}

// Every search has a cap: a source stuck on one value still plans every level.
TEST(MjPlanner, AStuckRandomSourceStillEndsWithCompletePlans) {
  // Both ends of the 15-bit range, and 1. A search that waits for a different value would never
  // finish with these.
  for (int32_t stuck : {0, 1, 32767}) {
    for (int32_t players = 2; players <= 4; ++players) {
      for (int32_t level = 0; level <= 54; ++level) {
        TMjModule m;
        ConstantRandom random(stuck);
        test::NewShuffledWall(m, random, players);
        for (TMjComputer& c : m.records.com) c.level = level;
        mj::PlanComHands(m, 0);
        for (int32_t p = 0; p < players - 1; ++p) {
          const TComPlan& plan = m.records.com[p].plan;
          // Unlike the seeded sweep, an empty plan is accepted here at every level; one that holds
          // any kind must still be complete.
          if (IsEmptyPlan(plan)) continue;
          ASSERT_EQ(PlanProblems(plan), "") << stuck << " " << players << " " << level;
        }
      }
    }
  }
}

TEST(MjPlanner, PriorityOrderFromStrengthKeepsIndexOrderOnTies) {
  int32_t keys[3] = {3, 7, 7}, order[3] = {0, 1, 2};
  mj::SortComOrder(keys, order, 3);
  EXPECT_EQ(order[0], 1);
  EXPECT_EQ(order[1], 2);
  EXPECT_EQ(order[2], 0);
  // Strength 0, negative and huge: keys rand % 4, rand % 4, rand % (huge * 4).
  TMjModule m;
  // The keys come out as 3, 2 and 30000, so computer 2 leads. If the product for INT32_MAX were
  // taken in 32 bits it would wrap to -4, and 30000 % -4 is 0, which would put computer 0 first.
  PrefixedRandom random({3, 2, 30000}, 5);
  SetMjRandom(m, &random);
  m.records.com[0].strength = 0;
  m.records.com[1].strength = -5;
  m.records.com[2].strength = INT32_MAX;
  mj::PlanComHands(m, 0);
  EXPECT_EQ(m.records.table.priorityComputer, 2);
}

TEST(MjPlanner, ProgressRangesByPlayersDifficultyAndInSuv) {
  struct Case {
    int32_t players, nanido, in_suv, low, high;
  } cases[] = {{2, 4, 0, 4, 6}, {4, 4, 0, 9, 11}, {4, 4, 1, 4, 6}, {3, 1, 0, 5, 7}, {4, 9, 0, 9, 11}};
  for (const Case& c : cases) {
    // Start outside the expected ranges, so the first plan replaces both. The equality checks
    // afterwards need both ends of the range to turn up within the 60 seeds, not merely to be
    // respected.
    int32_t low = 99, high = -99;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      TMjModule m;
      SeededMjRandom random(seed);
      SetMjRandom(m, &random);
      m.records.table.playerCount = c.players;
      m.records.rules.inSuv = c.in_suv;
      mj::PlanComHands(m, c.nanido);
      low = std::min(low, m.records.com[0].plan.progress);
      high = std::max(high, m.records.com[0].plan.progress);
    }
    EXPECT_EQ(low, c.low) << c.players << " " << c.nanido;
    EXPECT_EQ(high, c.high) << c.players << " " << c.nanido;
  }
}

TEST(MjPlanner, Level35AlwaysBuildsItsPatternWithoutReachOrCalls) {
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    TMjModule m;
    SeededMjRandom random(seed);
    SetMjRandom(m, &random);
    m.records.table.playerCount = 2;
    m.records.com[0].level = 35;
    mj::PlanComHands(m, 0);
    const TComPlan& plan = m.records.com[0].plan;
    // An empty plan fails here as well, because slot 0 has no kind, so the level must produce a
    // hand for each seed.
    ASSERT_EQ(PlanProblems(plan), "");
    EXPECT_EQ(plan.doReach, 0);
    EXPECT_EQ(plan.doNaki, 0);
  }
}

TEST(MjPlanner, ThirteenOrphansDuplicatesOneKindAtSlot13) {
  TMjModule m;
  ScriptedMjRandom random;
  test::NewSortedWall(m, random, 2);
  // NewSortedWall has put the earlier source back and used up its own values, so the four queued
  // next are the first that planning sees.
  SetMjRandom(m, &random);
  m.records.com[0].level = 27;
  random.Queue({0, 0, 2, 4});  // key, progress 4, the level pattern, the fourteenth kind
  mj::PlanComHands(m, 3);
  EXPECT_EQ(random.pending(), 0u);
  const TComPlan& plan = m.records.com[0].plan;
  // The value 4 picks the fifth entry of 1m 9m 1p 9p 1s, which is why slot 13 repeats 1s.
  EXPECT_EQ(test::MjKindsText(plan.planKinds), "19m19p19s1234567z1s");
  EXPECT_TRUE(std::all_of(plan.planFlags, plan.planFlags + 14, [](int32_t f) { return f == 0; }));
  EXPECT_EQ(plan.doReach, 1);
  EXPECT_EQ(plan.progress, 4);
  // Kind 21 is planned at slots 4 and 13, so two of its four copies are reserved.
  EXPECT_EQ(mj::GetFreeRemainingOfKind(m.wall, 21), 2);  // two bamboo 1 reserved
}

// The values are offered in turn until one fits the class. A script that is too short fails in the
// random source and one that is too long leaves values pending, so each case also fixes how many
// are refused.
struct GroupCase {
  const char* what;
  int32_t players;
  bool run;  // else a pair
  int32_t cls;
  std::initializer_list<int32_t> values;
  int32_t kind;  // first planned kind
};

TEST(MjPlanner, GroupClassRules) {
  const GroupCase cases[] = {
      {"3 players: characters ask for any kind", 3, false, mj::kClassCharacters, {11}, 11},
      {"4 players: characters only", 4, false, mj::kClassCharacters, {11, 3}, 3},
      {"3 players: no North pair", 3, false, mj::kClassHonour, {34, 35}, 35},
      {"4 players: North pair", 4, false, mj::kClassHonour, {34}, 34},
      {"pairs need three left", 4, false, mj::kClassAny, {0, 10, 38, 5}, 5},
      {"3 players: character runs ask for any", 3, true, mj::kClassCharacters, {12}, 12},
  };
  for (const GroupCase& c : cases) {
    TMjModule m;
    ScriptedMjRandom random;
    random.Queue(c.values);
    SetMjRandom(m, &random);
    m.records.table.playerCount = c.players;
    mj::ResetPlanWork(m);
    c.run ? mj::AddPlanRun(m, c.cls) : mj::AddPlanPair(m, c.cls);
    EXPECT_EQ(m.planWork.kinds[0], c.kind) << c.what;
    EXPECT_EQ(random.pending(), 0u) << c.what;
  }
}

// An honour run does not exist: from the hundredth try on any run will do.
TEST(MjPlanner, RunClassFallsBackOnTheHundredthTry) {
  TMjModule m;
  ScriptedMjRandom random;
  // The value 1 proposes the run from 1m, which is not an honour. It is refused 99 times and
  // accepted on the hundredth, so a changed limit shows up in the draw count.
  for (int32_t i = 0; i < 100; ++i) random.Queue({1});
  SetMjRandom(m, &random);
  mj::ResetPlanWork(m);
  ASSERT_TRUE(mj::AddPlanRun(m, mj::kClassHonour));
  EXPECT_EQ(random.draws(), 100);
  EXPECT_EQ(test::MjKindsText(m.planWork.kinds), "123m");
  // The third slot carries the last flag of a run, 1 2 3, and the remaining count is four copies
  // less the one planned.
  EXPECT_EQ(m.planWork.calls[2], 3);
  EXPECT_EQ(m.planWork.remaining[2], 3);
}

}  // namespace
}  // namespace sorvin
