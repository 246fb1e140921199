// Luck and the computers' draws pick one of a few candidates drawn in a row and put the others
// back in candidate order.
#pragma once

#include <cstdint>

#include "mahjong/mj_module.h"
#include "mahjong/mj_wall.h"

namespace sorvin::mj {

struct TCandidates {
  static constexpr int32_t kMax = 5;
  int32_t tile[kMax];
  int32_t score[kMax];
  int32_t n = 0;
};

// Every candidate but `keep` back into the wall, first to last (-1 candidates are no tiles).
inline void ReturnOtherCandidates(TMjModule& m, const TCandidates& c, int32_t keep) {
  for (int32_t i = 0; i < c.n; ++i) {
    if (i != keep) ReturnTileToWall(m, c.tile[i]);
  }
}

}  // namespace sorvin::mj
