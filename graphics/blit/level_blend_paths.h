// Internal to the blitters: the instruction-set build the level blend rows use.
#pragma once

#include <cstdint>

#include "graphics/blit/blend_rows.h"
#include "graphics/blit/simd_paths.h"

namespace sorvin {

// AVX2 where the processor runs it, else the baseline build; tests force each in turn.
void SetLevelBlendPath(TSimdPath path);

// Blends whole steps of 32 pixels from the row's start and returns how many it did; the caller
// finishes the rest.
int PalettedStepsAvx2(uint8_t* out, const uint8_t* a, const uint8_t* b, const TPalettedBlend& p, int count);

}  // namespace sorvin
