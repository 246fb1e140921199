// Pre-arranged computer hands: at the start of a hand every computer gets a target hand of 14
// planned kinds with the calls it may make. The level picks the family of hands, the strength
// which computer gets priority; the priority computer's tiles are reserved in the wall.
#pragma once

#include <cstdint>

#include "mahjong/mj_module.h"

namespace sorvin::mj {

// Plans every seated computer. `nanido` is the difficulty setting 0-4 (others are clamped).
void PlanComHands(TMjModule& m, int32_t nanido);

// Sorts keys descending and carries the indices along; equal keys keep their order.
void SortComOrder(int32_t* keys, int32_t* order, int32_t n);

// The progress bonus of the difficulty setting.
int32_t DifficultyBonus(int32_t nanido);

// Builds the plan of a level (1-53) into the scratch area, which must have been reset; a level
// outside the table leaves it empty.
void BuildLevelPattern(TMjModule& m, int32_t level);

}  // namespace sorvin::mj
