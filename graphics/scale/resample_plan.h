// The horizontal resample of a scaled copy, planned once per copy. Every row of one copy samples
// the same positions, so where each group of eight output bytes reads its pixels and with which
// fractions is worked out before the first row; each row is then byte shuffles and 16-bit
// arithmetic. The best instruction-set path is chosen at the first row; tests and benchmarks may
// force another to compare them.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/blit/simd_paths.h"

namespace sorvin {

// Built for plain, SSSE3 and AVX2.
using TResamplePath = TSimdPath;

// The paths this processor runs, plain first and the one chosen by default last.
std::vector<TResamplePath> AvailableResamplePaths();
// Rows take `path` from now on; false (and no change) when the processor lacks it.
bool ForceResamplePath(TResamplePath path);

// Group g writes output bytes [8g, 8g + 8) from the 16 row bytes at offsets[g]. Its 16 bytes of
// lanes hold per output byte the index of its left byte among them, then 0x80, so that a byte
// shuffle gives 16-bit lanes; its 8 fracs are twice the sample's fraction. The right byte is bpp
// further on. Groups lie one after another, so two of them fill a 32-byte vector.
struct TResampleGroups {
  const int32_t* offsets;
  const uint8_t* lanes;
  const int16_t* fracs;
  int count;
};

class TResamplePlan {
 public:
  // The samples of ResampleRow24 (bpp 3) or ResampleRow8 (bpp 1): x = start + k * step.
  TResamplePlan(int bpp, int count, int32_t start, int32_t step);
  // The resampled row, equal to ResampleRow24 / ResampleRow8 with the plan's arguments.
  void Run(uint8_t* out, const uint8_t* row) const;

  // The leading groups whose bytes a 16-byte read holds without passing the row's last needed
  // byte; the rest of the row goes to the plain routine.
  int groups() const { return static_cast<int>(offsets_.size()); }

 private:
  int bpp_, count_;
  int32_t start_, step_;
  std::vector<int32_t> offsets_;
  std::vector<uint8_t> lanes_;
  std::vector<int16_t> fracs_;
};

// Vector steps: every group of the row, on SSSE3 or AVX2.
void ResampleGroupsSsse3(uint8_t* out, const uint8_t* row, const TResampleGroups& groups, int bpp);
void ResampleGroupsAvx2(uint8_t* out, const uint8_t* row, const TResampleGroups& groups, int bpp);

// LerpRows on the chosen path (the plain loop or its AVX2 build); the same bytes.
void LerpScaledRows(uint8_t* out, const uint8_t* a, const uint8_t* b, int count, int weight);

}  // namespace sorvin
