/*
 * Gives each computer its target hand. A key drawn from each strength decides the order, the first
 * in it becomes the priority computer, and then each hand is built in the shared scratch area and
 * copied into that computer's record before the next reset. Random draws are taken in a fixed
 * order, so moving one changes what the later ones decide.
 */
#include "mahjong/mj_planner.h"

#include <algorithm>
#include <iterator>

#include "mahjong/mj_plan_groups.h"
#include "mahjong/mj_plan_shapes.h"
#include "mahjong/mj_random_draw.h"
#include "mahjong/mj_wall.h"

namespace sorvin::mj {
namespace {

bool IsAlwaysPatternLevel(int32_t level) {
  return level == 35 || level == 39 || (level >= 48 && level <= 51);
}

// Basic shape 0-3: the level-2 pattern, the guarded three-suit runs, the basic shape, the
// double run.
void BuildBasicShape(TMjModule& m, int32_t which) {
  bool ok = true;
  switch (which) {
    case 0:
      BuildLevel2Plan(m);
      break;
    case 1:
      ok = BuildGuardedThreeSuitRunsPlan(m);
      break;
    case 2:
      BuildBasicPlan(m);
      break;
    default:
      ok = BuildDoubleRunPlan(m);
      break;
  }
  if (!ok) FallBackToBasic(m);
}

void PlanOneComputer(TMjModule& m, int32_t p, bool priority, int32_t bonus) {
  TMjComputer& com = m.records.com[p];
  ResetPlanWork(m);
  // Gives 4 to 6 plus the bonus, at most 6 + 5 = 11.
  const int32_t progress = RandBelow(m, 3) + 4 + bonus;
  // The listed levels skip the second test and its draw; the others use their own pattern about
  // half the time.
  if (IsAlwaysPatternLevel(com.level) || RandBelow(m, 4) >= 2) {
    BuildLevelPattern(m, com.level);
  } else {
    BuildBasicShape(m, RandBelow(m, 4));
  }
  const TPlanWork& w = m.planWork;
  if (priority) {
    for (int32_t k : w.kinds) {
      // Empty slots hold -1 and are passed over.
      if (IsValidMjKind(k)) ReserveWallTile(m.wall, k);
    }
  }
  std::copy(std::begin(w.kinds), std::end(w.kinds), com.plan.planKinds);
  std::copy(std::begin(w.calls), std::end(w.calls), com.plan.planFlags);
  com.plan.doReach = w.doReach;
  com.plan.doNaki = w.doNaki;
  com.plan.progress = progress;
  com.tenpai = 0;
}

}  // namespace

int32_t DifficultyBonus(int32_t nanido) {
  static constexpr int32_t kBonus[] = {0, 1, 2, 3, 5};
  return kBonus[std::clamp(nanido, 0, 4)];
}

void SortComOrder(int32_t* keys, int32_t* order, int32_t n) {
  for (int32_t i = 1; i < n; ++i) {  // insertion sort: stable, and n is at most 3
    for (int32_t j = i; j > 0 && keys[j - 1] < keys[j]; --j) {
      std::swap(keys[j - 1], keys[j]);
      std::swap(order[j - 1], order[j]);
    }
  }
}

void PlanComHands(TMjModule& m, int32_t nanido) {
  const int32_t players = MjPlayerCount(m.records.table);
  const int32_t computers = players - 1;
  if (computers < 1) return;  // a table of one has nobody to plan for
  int32_t keys[kMjComputers] = {}, order[kMjComputers] = {};
  for (int32_t i = 0; i < computers; ++i) {
    // A declared but unset strength is 0: at least 1, so the key is always defined.
    const int64_t strength = std::max(m.records.com[i].strength, 1);
    // A strength of 3 draws from 0 to 11, so a stronger computer tends to come first but need not.
    // The product is 64-bit and cannot overflow.
    keys[i] = RandBelow(m, strength * 4);
    order[i] = i;
  }
  SortComOrder(keys, order, computers);
  m.records.table.priorityComputer = order[0];
  const int32_t bonus = m.records.rules.inSuv || players == 2 ? 0 : DifficultyBonus(nanido);
  for (int32_t i = 0; i < computers; ++i) PlanOneComputer(m, order[i], i == 0, bonus);
}

}  // namespace sorvin::mj
