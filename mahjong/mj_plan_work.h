// The planner's scratch area: one computer's target hand while it is being built.
#pragma once

#include <cstdint>

#include "mahjong/mj_tiles.h"

namespace sorvin {

struct TPlanWork {
  int32_t remaining[kMjKindSlots];  // the tile set of the player count, less what is planned
  int32_t kinds[kMjHandSlots];      // -1 an empty slot; filled from slot 0 group by group
  int32_t calls[kMjHandSlots];      // 0 pair or unclaimable, 1-3 a run's positions, 4 a triplet
  int32_t doReach;
  int32_t doNaki;
  int32_t playerCount;
};

}  // namespace sorvin
