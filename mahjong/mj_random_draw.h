// One fresh value of the module's random source reduced to 0..n-1, as rand() % n.
#pragma once

#include <cstdint>

#include "mahjong/mj_module.h"

namespace sorvin::mj {

// n must be positive; a wider n (a script strength times four) is taken as it is.
inline int32_t RandBelow(TMjModule& m, int64_t n) { return static_cast<int32_t>(MjRandom(m).Next() % n); }
inline int32_t RandValue(TMjModule& m) { return MjRandom(m).Next(); }

}  // namespace sorvin::mj
