// The random source of the mahjong module. The wall and the computer players draw through this
// interface so that tests can script every branch; the default is the engine's 15-bit generator.
#pragma once

#include <cstdint>

namespace sorvin {

class TMjRandom {
 public:
  virtual ~TMjRandom() = default;
  // The next value in 0..32767, as the engine's rand gives it.
  virtual int32_t Next() = 0;
};

// The engine-wide generator of platform/random.h (shared with the scripts' random built-ins).
TMjRandom& EngineMjRandom();

}  // namespace sorvin
