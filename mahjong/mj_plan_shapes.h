// Internal to the planner: the shapes of target hands. A builder that searches for a start can
// fail (the kinds it needs are not in the set, as with three players); it then returns false
// and its caller falls back to the basic shape.
#pragma once

#include <cstdint>

#include "mahjong/mj_module.h"

namespace sorvin::mj {

constexpr int32_t kAnySuit = -1;

void BuildLevel2Plan(TMjModule& m);
void BuildBasicPlan(TMjModule& m);
void BuildAllSimplesPlan(TMjModule& m);
void BuildHalfFlushPlan(TMjModule& m, int32_t suit_class = kAnySuit);
void BuildFullFlushPlan(TMjModule& m, int32_t suit_class = kAnySuit);
void BuildThirteenOrphansPlan(TMjModule& m);
bool BuildDoubleRunPlan(TMjModule& m);
void BuildSevenPairsPlan(TMjModule& m);
void BuildThreeSuitRunsPlan(TMjModule& m);
bool BuildGuardedThreeSuitRunsPlan(TMjModule& m);
void BuildAllTripletsPlan(TMjModule& m);
bool BuildPureStraightPlan(TMjModule& m);
void BuildDragonPlan(TMjModule& m);
void BuildMixPlan(TMjModule& m);

enum TCommonShape : int32_t { kShapeFullFlush, kShapeBasic, kShapeSimples, kShapeHalfFlush };
void BuildCommonShape(TMjModule& m, int32_t shape);

// A triplet of a random dragon with 3 left (planned calls 4).
bool AddDragonTriplet(TMjModule& m);
// The groups in order: 'P', 'T', 'R' each followed by a class digit ("P0T5R0").
void AddGroups(TMjModule& m, const char* groups);
// A suit (0-2) whose nine kinds all have a tile left, or -1 after the try cap.
int32_t FindFullSuit(TMjModule& m);
void SetCalls(TMjModule& m, int32_t do_reach, int32_t do_naki);
// Empties the plan again and builds the basic shape in its place.
void FallBackToBasic(TMjModule& m);

}  // namespace sorvin::mj
