#include "platform/random.h"

namespace sorvin {
namespace {
uint32_t g_state = 1;  // the C runtime's state before any seed
}

void SeedRandom(uint32_t seed) { g_state = seed; }

int EngineRand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFF);
}

}  // namespace sorvin
