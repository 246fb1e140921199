// Internal to the blitters: the instruction-set build the level blend rows use.
#pragma once

#include "graphics/blit/simd_paths.h"

namespace sorvin {

// AVX2 where the processor runs it, else the baseline build; tests force each in turn.
void SetLevelBlendPath(TSimdPath path);

}  // namespace sorvin
