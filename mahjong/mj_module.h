// The one mahjong module object behind the built-ins: the bridged records, the wait list, the
// evaluation context and its work areas, the wall, the planner's scratch area and the random
// source. The rules are functions over it, so a test builds a fresh module and needs no script.
#pragma once

#include <cstdint>

#include "mahjong/mj_eval.h"
#include "mahjong/mj_plan_work.h"
#include "mahjong/mj_random.h"
#include "mahjong/mj_records.h"
#include "mahjong/mj_wall.h"

namespace sorvin {

struct TMjModule {
  TMjModule();
  TMjModule(const TMjModule&) = delete;  // the context points into the module itself
  TMjModule& operator=(const TMjModule&) = delete;

  TMjRecords records;
  int32_t waits[kMjHandSlots];  // the wait list of the last FindWaits, -1 after the last
  TMjEvalContext context;
  TMjEvalWork work;
  TMjWall wall;                        // private, never saved; empty until the first new wall
  TPlanWork planWork;                  // the planner's scratch, rebuilt for every computer
  int32_t ratingCounts[kMjKindSlots];  // the human's kinds, rebuilt by every lucky draw
  TMjRandom* random = nullptr;         // not owned; null draws from the engine's generator
};

// Back to the state of a new run: records 0 (empty indicator lists), empty wait list, empty
// context, empty wall. The random source stays.
void ResetMjModule(TMjModule& m);

// The module the built-ins work on; it lives for the run.
TMjModule& MjModule();

// Installs a random source (not owned); null restores the engine's generator. Returns the
// previous one.
TMjRandom* SetMjRandom(TMjModule& m, TMjRandom* random);
TMjRandom& MjRandom(TMjModule& m);

// FindWaits into the module's wait list, which the evaluation context refers to.
int32_t FindWaits(TMjModule& m, const TMjHand& hand);
const int32_t* GetWaitList(const TMjModule& m);

}  // namespace sorvin
