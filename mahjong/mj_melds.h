// The greedy meld reading shared by the completion test and the decomposition: at the lowest
// kind left, a count of 1 is a run, 2 two runs, 3 a triplet, 4 a triplet and a run. Kinds 10,
// 20 and 30 hold 0, so no run crosses a suit or reaches the honours.
#pragma once

#include <cstdint>

#include "mahjong/mj_tiles.h"

namespace sorvin {

// Consumes every suit kind of `n`, then checks the honours (each 0 or a triplet). The sink is
// called as sink(kind, is_run) for each meld and may refuse it by returning false. False when
// the counts do not read as melds.
template <class Sink>
bool ReadConcealedMelds(int32_t (&n)[kMjKindSlots], Sink&& sink) {
  auto take_run = [&](int32_t k, int32_t times) {
    n[k + 1] -= times;
    n[k + 2] -= times;
    if (n[k + 1] < 0 || n[k + 2] < 0) return false;
    for (int32_t t = 0; t < times; ++t) {
      if (!sink(k, true)) return false;
    }
    return true;
  };
  for (int32_t k = 1; k <= 29; ++k) {
    int32_t c = n[k];
    if (c == 0) continue;
    n[k] = 0;
    if (c == 1 || c == 2) {
      if (!take_run(k, c)) return false;
    } else if (c == 3 || c == 4) {
      if (!sink(k, false)) return false;
      if (c == 4 && !take_run(k, 1)) return false;
    } else {
      return false;  // more than four of a kind (script input): never a reading
    }
  }
  for (int32_t k = 31; k <= 37; ++k) {
    if (n[k] == 3) {
      if (!sink(k, false)) return false;
    } else if (n[k] != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace sorvin
