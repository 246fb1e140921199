// Luck: the human's draw may be the best or the worst of five candidates, a tenpai computer's the
// best of four.
#pragma once

#include <cstdint>

#include "mahjong/mj_module.h"

namespace sorvin::mj {

// How much the human would like the tile: 1000 + the score for a winning tile, else a measure
// of its neighbours among the rating counts.
int32_t RateTileForMe(TMjModule& m, int32_t tile);
// The human's draw with luck and unluck; -1 when the wall is used up.
int32_t MyDraw(TMjModule& m);
// A tenpai computer's lucky draw (the caller has passed the unluck test).
int32_t ComLuckyDraw(TMjModule& m, int32_t p);

}  // namespace sorvin::mj
