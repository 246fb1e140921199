/*
 * Builds whole target hands of 14 slots from pairs, single tiles and groups of three, and sets
 * doReach and doNaki for them. The builders append at the first empty slot, so they expect a reset
 * plan, and each search sees the tile counts left by the groups before it. Fixed runs go straight
 * into the plan, other groups through the random searches. Where a builder returns false the plan
 * may be partly filled, and the caller has to start over with FallBackToBasic.
 */
#include "mahjong/mj_plan_shapes.h"

#include "mahjong/mj_plan_groups.h"
#include "mahjong/mj_random_draw.h"

namespace sorvin::mj {
namespace {

bool Chance(TMjModule& m, int32_t in) { return RandBelow(m, in) == 0; }

// Twice: a run with rand() & 1 (or rand() % 3 not 0 for the flush shapes), else a triplet.
void AddTwoRunsOrTriplets(TMjModule& m, int32_t cls, bool two_thirds) {
  for (int32_t i = 0; i < 2; ++i) {
    bool run = two_thirds ? RandBelow(m, 3) != 0 : (RandValue(m) & 1) != 0;
    run ? AddPlanRun(m, cls) : AddPlanTriplet(m, cls);
  }
}

// doReach at random; without reach, calls one time in three.
void SetFlushCalls(TMjModule& m) {
  TPlanWork& w = m.planWork;
  w.doNaki = 0;
  w.doReach = RandValue(m) & 1;
  // The second draw is made only without reach, so the number of draws varies. Reach comes up 1
  // time in 2, calls 1 in 6, neither 1 in 3.
  if (w.doReach == 0 && Chance(m, 3)) w.doNaki = 1;
}

int32_t FlushSuit(TMjModule& m, int32_t suit_class) {
  return suit_class == kAnySuit ? RandBelow(m, 3) + kClassCharacters : suit_class;
}

bool NineKindsLeft(const TPlanWork& w, int32_t suit) {
  for (int32_t f = 1; f <= 9; ++f) {
    if (!HasRemaining(w, suit * 10 + f, 1)) return false;
  }
  return true;
}

}  // namespace

void SetCalls(TMjModule& m, int32_t do_reach, int32_t do_naki) {
  m.planWork.doReach = do_reach;
  m.planWork.doNaki = do_naki;
}

void AddGroups(TMjModule& m, const char* groups) {
  // A letter without a digit ends the loop, and a group that finds no kind is skipped, leaving its
  // slots to the next.
  for (const char* g = groups; g[0] && g[1]; g += 2) {
    int32_t cls = g[1] - '0';
    if (g[0] == 'P') AddPlanPair(m, cls);
    if (g[0] == 'T') AddPlanTriplet(m, cls);
    if (g[0] == 'R') AddPlanRun(m, cls);
  }
}

void FallBackToBasic(TMjModule& m) {
  ResetPlanWork(m);
  BuildBasicPlan(m);
}

bool AddDragonTriplet(TMjModule& m) {
  TPlanWork& w = m.planWork;
  for (int32_t t = 0; t < kShapeTries; ++t) {
    int32_t k = RandBelow(m, 3) + kMjWhite;
    if (w.remaining[k] >= 3) return PlanSet(w, k, 3, kMjPon), true;
  }
  // The triplet search is the way out when the tries run dry; it prefers a dragon but may end with
  // any kind.
  return AddPlanTriplet(m, kClassSpecial);
}

int32_t FindFullSuit(TMjModule& m) {
  for (int32_t t = 0; t < kShapeTries; ++t) {
    int32_t suit = RandBelow(m, 3);
    if (NineKindsLeft(m.planWork, suit)) return suit;
  }
  return -1;
}

void BuildLevel2Plan(TMjModule& m) {
  SetCalls(m, 0, 1);
  AddGroups(m, "P0T6T5R0R0");
}

void BuildBasicPlan(TMjModule& m) {
  SetCalls(m, 1, 0);
  AddGroups(m, "P0R0R6");
  // 8 slots are filled so far; the two added groups bring the plan to 14.
  AddTwoRunsOrTriplets(m, kClassAny, false);
}

void BuildAllSimplesPlan(TMjModule& m) {
  SetCalls(m, 0, Chance(m, 3) ? 1 : 0);
  AddGroups(m, "P1R1R1");
  AddTwoRunsOrTriplets(m, kClassSimple, false);
}

void BuildHalfFlushPlan(TMjModule& m, int32_t suit_class) {
  SetFlushCalls(m);
  const int32_t s = FlushSuit(m, suit_class);
  const int32_t t = RandBelow(m, 3);
  AddPlanPair(m, kClassHonour);
  AddPlanTriplet(m, t == 1 ? s : kClassHonour);
  AddPlanRun(m, s);
  AddTwoRunsOrTriplets(m, s, true);
}

void BuildFullFlushPlan(TMjModule& m, int32_t suit_class) {
  SetFlushCalls(m);
  const int32_t s = FlushSuit(m, suit_class);
  AddPlanPair(m, s);
  AddPlanTriplet(m, s);
  AddPlanRun(m, s);
  AddTwoRunsOrTriplets(m, s, true);
}

void BuildThirteenOrphansPlan(TMjModule& m) {
  SetCalls(m, 1, 0);
  TPlanWork& w = m.planWork;
  for (int32_t k : kMjOrphanKinds) PlanSet(w, k, 1, 0);
  // Thirteen single tiles fill slots 0 to 12; the fourteenth doubles one of them and makes the
  // pair.
  PlanSet(w, kMjOrphanKinds[RandBelow(m, 13)], 1, 0);
}

bool BuildDoubleRunPlan(TMjModule& m) {
  SetCalls(m, 1, 0);
  AddPlanPair(m, kClassAny);
  TPlanWork& w = m.planWork;
  for (int32_t t = 0; t < kShapeTries; ++t) {
    const int32_t suit = RandBelow(m, 3);
    const int32_t k = suit * 10 + RandBelow(m, 7) + 1;
    // Two of each kind are needed because the same run is placed twice.
    if (!HasRemaining(w, k, 2) || !HasRemaining(w, k + 1, 2) || !HasRemaining(w, k + 2, 2)) continue;
    PlanRun(w, k);
    PlanRun(w, k);
    AddGroups(m, "R0T0");
    return true;
  }
  return false;
}

void BuildSevenPairsPlan(TMjModule& m) {
  SetCalls(m, 1, 0);
  TPlanWork& w = m.planWork;
  for (int32_t pair = 0; pair < 7; ++pair) {
    int32_t k = -1;
    for (int32_t t = 0; t < kShapeTries && k < 0; ++t) {
      // About three draws in four give an honour, the rest a suit kind such as 2 * 10 + 8 + 1 =
      // 29.
      int32_t c = Chance(m, 4) ? RandBelow(m, 3) * 10 + RandBelow(m, 9) + 1 : RandBelow(m, 7) + kMjEast;
      // Asking for three keeps the pairs different: a kind of four tiles has two left after its
      // pair.
      if (HasRemaining(w, c, 3)) k = c;
    }
    for (int32_t c = 1; c < kMjKindSlots && k < 0; ++c) {
      if (HasRemaining(w, c, 3)) k = c;
    }
    if (k >= 0) PlanSet(w, k, 2, 0);
  }
}

void BuildThreeSuitRunsPlan(TMjModule& m) {
  SetCalls(m, 0, 1);
  const int32_t f = RandBelow(m, 7) + 1;
  // f = 4 gives the starts 4, 14 and 24.
  for (int32_t suit = 0; suit < 3; ++suit) PlanRun(m.planWork, suit * 10 + f);
  AddGroups(m, "T0P0");
}

bool BuildGuardedThreeSuitRunsPlan(TMjModule& m) {
  SetCalls(m, 0, 1);
  AddPlanPair(m, kClassAny);
  TPlanWork& w = m.planWork;
  for (int32_t t = 0; t < kShapeTries; ++t) {
    const int32_t f = RandBelow(m, 7) + 1;
    bool left = true;
    for (int32_t suit = 0; suit < 3; ++suit) {
      for (int32_t i = 0; i < 3; ++i) left = left && HasRemaining(w, suit * 10 + f + i, 1);
    }
    if (!left) continue;
    for (int32_t suit = 0; suit < 3; ++suit) PlanRun(w, suit * 10 + f);
    AddPlanTriplet(m, kClassAny);
    return true;
  }
  return false;
}

void BuildAllTripletsPlan(TMjModule& m) {
  SetCalls(m, 0, 1);
  AddGroups(m, "P0T0T0T0T0");
}

bool BuildPureStraightPlan(TMjModule& m) {
  SetCalls(m, 0, 1);
  AddPlanPair(m, kClassAny);
  // The pair is already out of the counts, so the suit found can still give the three runs.
  const int32_t suit = FindFullSuit(m);
  if (suit < 0) return false;
  for (int32_t f = 1; f <= 7; f += 3) PlanRun(m.planWork, suit * 10 + f);
  AddPlanTriplet(m, kClassAny);
  return true;
}

void BuildDragonPlan(TMjModule& m) {
  SetCalls(m, 0, 1);
  AddDragonTriplet(m);
  AddGroups(m, "P0T0T0");
  static const char* const kLast[] = {"T0", "R0", "T5"};
  // The plan holds 3 + 2 + 3 + 3 = 11 tiles here, and the last group, a triplet or run of any
  // class or an honour triplet, fills it.
  AddGroups(m, kLast[RandBelow(m, 3)]);
}

void BuildCommonShape(TMjModule& m, int32_t shape) {
  switch (shape) {
    case kShapeFullFlush:
      return BuildFullFlushPlan(m);
    case kShapeBasic:
      return BuildBasicPlan(m);
    case kShapeSimples:
      return BuildAllSimplesPlan(m);
    default:
      return BuildHalfFlushPlan(m);
  }
}

void BuildMixPlan(TMjModule& m) {
  static constexpr int32_t kMix[] = {kShapeHalfFlush, kShapeBasic, kShapeSimples};
  BuildCommonShape(m, kMix[RandBelow(m, 3)]);
}

}  // namespace sorvin::mj
