// The engine's one random generator. Scripts and the mahjong wall depend on the 15-bit range
// (0..32767) of the original C runtime, so this keeps its generator rather than glibc's rand.
#pragma once

#include <cstdint>

namespace sorvin {

constexpr int kRandMax = 0x7FFF;

void SeedRandom(uint32_t seed);
// Next value in 0..kRandMax: x = x * 214013 + 2531011; (x >> 16) & 0x7FFF.
int EngineRand();

}  // namespace sorvin
