// The level patterns: the family of target hands each computer level plays.
#include <iterator>

#include "mahjong/mj_plan_groups.h"
#include "mahjong/mj_plan_shapes.h"
#include "mahjong/mj_planner.h"
#include "mahjong/mj_random_draw.h"

namespace sorvin::mj {
namespace {

int32_t OneOf(TMjModule& m, int32_t n) { return RandBelow(m, n); }

void Either(TMjModule& m, void (*a)(TMjModule&), void (*b)(TMjModule&)) { OneOf(m, 2) == 0 ? a(m) : b(m); }

// A failed builder may already have placed its pair; FallBackToBasic empties the plan before
// building, so nothing of it remains.
void Require(TMjModule& m, bool built) {
  if (!built) FallBackToBasic(m);
}

// These two wrappers give Either the plain signature it needs: one turns the bool result into the
// fallback, the other supplies the default suit, which a function pointer does not carry.
void DoubleRun(TMjModule& m) { Require(m, BuildDoubleRunPlan(m)); }
void HalfFlush(TMjModule& m) { BuildHalfFlushPlan(m); }

// Two different suit classes, the second drawn again until it differs.
void TwoSuits(TMjModule& m, int32_t& a, int32_t& b) {
  a = OneOf(m, 3) + kClassCharacters;
  b = a;
  for (int32_t t = 0; t < kShapeTries && b == a; ++t) b = OneOf(m, 3) + kClassCharacters;
  // If every try drew the same suit, the next one in the cycle is taken: a = 4 gives (4 - 2 + 1) %
  // 3 + 2 = 2.
  if (b == a) b = (a - kClassCharacters + 1) % 3 + kClassCharacters;
}

// Level 14: terminal-started runs in the three suits, the circles run perhaps shifted by one.
bool BuildLevel14(TMjModule& m) {
  SetCalls(m, 0, 1);
  // The pair goes first so that the test of the runs counts its tiles as used.
  AddPlanPair(m, kClassAny);
  TPlanWork& w = m.planWork;
  for (int32_t t = 0; t < kShapeTries; ++t) {
    const int32_t f = OneOf(m, 2) == 0 ? 1 : 7;
    // The shift points inward, so the circles run stays in its suit: f = 1 gives start 11 or 12, f
    // = 7 gives 17 or 16. It takes effect when d is not 0 and the next draw is odd.
    const int32_t d = OneOf(m, 2) == 0 ? 0 : (f == 1 ? 1 : -1);
    const int32_t starts[3] = {f, 10 + ((RandValue(m) & 1) ? f + d : f), 20 + f};
    // All nine kinds are tested before a run is placed, because PlanRun makes no test and a
    // half-placed set could not be taken back.
    bool left = true;
    for (int32_t s : starts) {
      for (int32_t i = 0; i < 3; ++i) left = left && HasRemaining(w, s + i, 1);
    }
    if (!left) continue;
    for (int32_t s : starts) PlanRun(w, s);
    AddPlanTriplet(m, kClassHonour);
    return true;
  }
  return false;
}

// A pair, two triplets and two runs make 2 + 6 + 6 = 14 slots, with kinds from the fixed lists,
// which hold no characters kind.
void BuildFixedSetHand(TMjModule& m) {
  static constexpr int32_t kSet[] = {11, 12, 13, 14, 16, 17, 18, 21, 22, 23,
                                     24, 26, 28, 31, 32, 33, 34, 35, 36};
  static constexpr int32_t kRunStarts[] = {11, 12, 13, 14, 16, 21, 22, 23, 24, 25, 26};
  constexpr int32_t n = static_cast<int32_t>(std::size(kSet));
  SetCalls(m, 0, 0);
  TPlanWork& w = m.planWork;
  PlanSet(w, kSet[OneOf(m, n)], 2, 0);
  for (int32_t triplet = 0; triplet < 2; ++triplet) {
    int32_t k = -1;
    for (int32_t t = 0; t < kShapeTries && k < 0; ++t) {
      int32_t c = kSet[OneOf(m, n)];
      // Three must be left: a kind of four tiles that gave the pair has two and is passed over.
      if (w.remaining[c] >= 3) k = c;
    }
    for (int32_t i = 0; i < n && k < 0; ++i) {
      if (w.remaining[kSet[i]] >= 3) k = kSet[i];
    }
    if (k >= 0) PlanSet(w, k, 3, kMjPon);
  }
  for (int32_t run = 0; run < 2; ++run)
    AddPlanRunFrom(m, kRunStarts, static_cast<int32_t>(std::size(kRunStarts)));
}

void BuildLevel39(TMjModule& m) {
  switch (OneOf(m, 3)) {
    case 0:
      return BuildThirteenOrphansPlan(m);
    case 1: {
      SetCalls(m, 0, 1);
      AddPlanPair(m, kClassAny);
      TPlanWork& w = m.planWork;
      for (int32_t k = kMjWhite; k <= kMjRed; ++k) {
        // A dragon that the pair or an earlier random triplet has used up is replaced by a triplet
        // of any kind. The cast gives both arms the type void.
        w.remaining[k] >= 3 ? PlanSet(w, k, 3, kMjPon) : (void)AddPlanTriplet(m, kClassAny);
      }
      AddPlanTriplet(m, kClassAny);
      return;
    }
    default:
      SetCalls(m, 0, 0);
      AddGroups(m, "P0T0T0T0T0");
  }
}

// Levels 45, 46 and 52: one of seven, the last a three-suit runs or a double run.
void BuildLevel45(TMjModule& m, bool double_run) {
  switch (OneOf(m, 7)) {
    case 0:
      SetCalls(m, 1, 1);
      AddDragonTriplet(m);
      return AddGroups(m, "P0R0R0T0");
    case 1:
    case 2:
      return BuildBasicPlan(m);
    case 3:
    case 4:
      return BuildAllSimplesPlan(m);
    case 5:
      return BuildHalfFlushPlan(m);
    default:
      return double_run ? DoubleRun(m) : BuildThreeSuitRunsPlan(m);
  }
}

void BuildLevel47(TMjModule& m) {
  SetCalls(m, 0, 0);
  // The suit is looked for while the plan is empty, so the pair and triplet cannot take a tile it
  // needs.
  const int32_t suit = FindFullSuit(m);
  if (suit < 0) return FallBackToBasic(m);
  // Suit 1 gives runs from 11, 14 and 17, which cover its nine kinds.
  for (int32_t f = 1; f <= 7; f += 3) PlanRun(m.planWork, suit * 10 + f);
  AddGroups(m, "P0T5");
}

void GroupsWithCalls(TMjModule& m, int32_t do_reach, int32_t do_naki, const char* groups) {
  SetCalls(m, do_reach, do_naki);
  AddGroups(m, groups);
}

}  // namespace

void BuildLevelPattern(TMjModule& m, int32_t level) {
  TPlanWork& w = m.planWork;
  int32_t a = 0, b = 0;
  // The shape builders set doReach and doNaki themselves, so a level that wants other values must
  // write them after the builder returns.
  switch (level) {
    case 1:
    case 4:
      return BuildBasicPlan(m);
    case 2:
      return BuildLevel2Plan(m);
    case 3:
      return Require(m, BuildGuardedThreeSuitRunsPlan(m));
    case 5:
      return OneOf(m, 3) != 0 ? BuildBasicPlan(m) : BuildHalfFlushPlan(m, kClassCircles);
    case 6:
      return BuildSevenPairsPlan(m);
    case 7:
      return GroupsWithCalls(m, 0, 1, "P0T0T0T0T0");
    case 8:
      return GroupsWithCalls(m, 0, 0, "P0R0R0R0R0");
    case 9:
      return GroupsWithCalls(m, 0, 1, "P1R1R1R1R1");
    case 10:
      return GroupsWithCalls(m, 0, 1, "P4R6R6R6T5");
    case 11:
      return GroupsWithCalls(m, 1, 0, "P1R1R1R1R1");
    case 12:
      if (OneOf(m, 2) == 0) return BuildAllTripletsPlan(m);
      return GroupsWithCalls(m, 0, 1, "P0T0T0T0R0");
    case 13:
      return BuildHalfFlushPlan(m);
    case 14:
      return Require(m, BuildLevel14(m));
    case 15: {
      int32_t which = OneOf(m, 3);
      which == 0 ? BuildAllSimplesPlan(m) : which == 1 ? BuildBasicPlan(m) : DoubleRun(m);
      w.doNaki = 0;
      return;
    }
    case 16:
      return Require(m, BuildPureStraightPlan(m));
    case 17:
      return Either(m, BuildThreeSuitRunsPlan, DoubleRun);
    case 18:
      if (OneOf(m, 3) == 0) return BuildFullFlushPlan(m);
      return GroupsWithCalls(m, 0, 1, "P6R6R6R6R6");
    case 19:
      SetCalls(m, 1, 0);
      TwoSuits(m, a, b);  // a the runs' suit, b the pair's and triplet's
      AddPlanPair(m, b);
      for (int32_t i = 0; i < 3; ++i) AddPlanRun(m, a);
      AddPlanTriplet(m, b);
      return;
    case 20:
      // The sum covers basic, simples and half flush, so it depends on the order of TCommonShape;
      // the full flush comes before them and is left out.
      return BuildCommonShape(m, kShapeBasic + OneOf(m, 3));
    case 21:
      return BuildDragonPlan(m);
    case 22:
      return BuildThreeSuitRunsPlan(m);
    case 23:
      return OneOf(m, 2) == 0 ? BuildHalfFlushPlan(m, kClassCharacters)
                              : BuildFullFlushPlan(m, kClassCharacters);
    case 24:
    case 33:
    case 41:
      return BuildMixPlan(m);
    case 25:
    case 32:
      return Either(m, BuildBasicPlan, BuildAllSimplesPlan);
    case 26:
    case 28:
    case 53:
      Either(m, BuildAllSimplesPlan, HalfFlush);
      w.doNaki = 1;
      // Reach and calls can both be 1 here, which the half flush builder does not give by itself.
      w.doReach = RandValue(m) & 1;
      return;
    case 27:
      return BuildThirteenOrphansPlan(m);
    case 29:
      return BuildFixedSetHand(m);
    case 30:
      SetCalls(m, 0, 0);
      TwoSuits(m, a, b);
      // The aim is a pair in suit a, two honour triplets and two runs in suit b: 2 + 6 + 6 = 14
      // slots.
      AddPlanPair(m, a);
      AddGroups(m, "T5T5");
      AddPlanRun(m, b);
      AddPlanRun(m, b);
      return;
    case 31:
      BuildHalfFlushPlan(m);
      return SetCalls(m, 0, 1);
    case 34: {
      static constexpr int32_t kShape[] = {kShapeFullFlush, kShapeSimples, kShapeHalfFlush};
      BuildCommonShape(m, kShape[OneOf(m, 3)]);
      return SetCalls(m, 0, 0);
    }
    case 35:
      BuildMixPlan(m);
      return SetCalls(m, 0, 0);
    case 36:
    case 37:
      // These groups take 2 + 3 * 3 = 11 slots, so the last string has room for just one group of
      // three.
      GroupsWithCalls(m, 1, 0, "P0T0T0T0");
      return AddGroups(m, OneOf(m, 2) == 0 ? "R0" : "T0");
    case 38:
      BuildMixPlan(m);
      return SetCalls(m, 1, 0);
    case 39:
      return BuildLevel39(m);
    case 40: {
      int32_t which = OneOf(m, 3);
      if (which == 0) return DoubleRun(m);
      if (which == 1) return GroupsWithCalls(m, 0, 0, "P1R1R1R1R1");
      return BuildThreeSuitRunsPlan(m);
    }
    case 42:
      return Either(m, BuildAllTripletsPlan, BuildSevenPairsPlan);
    case 43:
      return GroupsWithCalls(m, 0, 1, "P1T1T1T1T1");
    case 44: {
      // Repeated entries are weights: basic and simples come up two times in six, the others once.
      static constexpr int32_t kShape[] = {kShapeFullFlush, kShapeBasic,   kShapeBasic,
                                           kShapeSimples,   kShapeSimples, kShapeHalfFlush};
      return BuildCommonShape(m, kShape[OneOf(m, 6)]);
    }
    case 45:
    case 52:
      return BuildLevel45(m, false);
    case 46:
      return BuildLevel45(m, true);
    case 47:
      return BuildLevel47(m);
    case 48:
      return OneOf(m, 2) == 0 ? BuildHalfFlushPlan(m, kClassCircles) : BuildFullFlushPlan(m, kClassCircles);
    case 49:
      SetCalls(m, 0, 1);
      // This string takes 8 slots and each of the two rounds adds 3 more, a run or a triplet by
      // its own draw.
      AddGroups(m, "P0R0R6");
      for (int32_t i = 0; i < 2; ++i) AddGroups(m, (RandValue(m) & 1) ? "R0" : "T0");
      return;
    case 50:
      BuildHalfFlushPlan(m, kClassBamboo);
      return SetCalls(m, 0, 1);
    case 51:
      return GroupsWithCalls(m, 0, 1, "P0R0R0T6T6");
    default:
      return;  // no pattern: the plan stays empty
  }
}

}  // namespace sorvin::mj
