// The instruction-set paths of the masked blend rows: all four are built.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/blit/simd_paths.h"
#include "graphics/pages/page.h"

namespace sorvin {

using TMaskedPath = TSimdPath;

// The paths this processor runs, plain first and the one chosen by default last.
std::vector<TMaskedPath> AvailableMaskedPaths();
// The masked and the level blend rows take `path` from now on; false (and no change) when the
// processor lacks it.
bool ForceMaskedPath(TMaskedPath path);

// Vector steps: each blends whole steps of pixels from the row's start and returns how many it
// did; the caller finishes the rest. l is the clamped level below 255.
int MaskedStepsSse2(uint8_t* dst, const uint8_t* src, int count, const uint8_t* mask, unsigned l);
int MaskedStepsSsse3(uint8_t* dst, const uint8_t* src, int count, const uint8_t* mask, unsigned l);
int MaskedStepsAvx2(uint8_t* dst, const uint8_t* src, int count, const uint8_t* mask, unsigned l);
// The same from palette indices, looking the source pixels up in registers.
int MaskedPalettedStepsAvx2(uint8_t* dst, const uint8_t* src, const TRgbQuad* palette, int count,
                            const uint8_t* mask, unsigned l);

}  // namespace sorvin
