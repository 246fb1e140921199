// Internal to the planner: the kind classes and the groups added to the scratch plan. Every
// random search has a try cap: a group search then walks the kinds in order, a shape search
// reports failure so that the caller falls back to the basic shape.
#pragma once

#include <cstdint>

#include "mahjong/mj_module.h"

namespace sorvin::mj {

enum TPlanClass : int32_t {
  kClassAny = 0,
  kClassSimple = 1,
  kClassCharacters = 2,  // 2, 3, 4: the three suits
  kClassCircles = 3,
  kClassBamboo = 4,
  kClassHonour = 5,
  kClassSpecial = 6,  // terminal pairs, dragon triplets, runs 1-2-3 and 7-8-9
};

constexpr int32_t kShapeTries = 100;

// Full tile set, empty slots, no calls, doReach and doNaki 0.
void ResetPlanWork(TMjModule& m);
// The first empty planned slot (14 when the plan is full).
int32_t FirstEmptyPlanSlot(const TPlanWork& w);

bool InPairClass(int32_t kind, int32_t cls);
bool InTripletClass(int32_t kind, int32_t cls);
bool IsRunStartOfClass(int32_t kind, int32_t cls);

// Each adds one group at the first empty slot; false when the plan has no room or no kind fits.
bool AddPlanPair(TMjModule& m, int32_t cls);
bool AddPlanTriplet(TMjModule& m, int32_t cls);
bool AddPlanRun(TMjModule& m, int32_t cls);
// A run whose start is one of `starts`, drawn by rand() % 27.
bool AddPlanRunFrom(TMjModule& m, const int32_t* starts, int32_t count);

// Plain additions without a remaining test (the caller has made it); remaining goes down.
void PlanRun(TPlanWork& w, int32_t start);
void PlanSet(TPlanWork& w, int32_t kind, int32_t count, int32_t call);
bool HasRemaining(const TPlanWork& w, int32_t kind, int32_t at_least);

}  // namespace sorvin::mj
