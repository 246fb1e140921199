/*
 * Turns an instruction-set path into its printable name and tells whether it can run here, asking
 * the processor itself only about SSSE3 and AVX2.
 */
#include "graphics/blit/simd_paths.h"

namespace sorvin {

const char* SimdPathName(TSimdPath path) {
  // Kept in the order of the enum, whose value is the index.
  static constexpr const char* kNames[] = {"plain", "SSE2", "SSSE3", "AVX2"};
  return kNames[static_cast<int>(path)];
}

bool SimdPathRuns(TSimdPath path) {
  switch (path) {
    case TSimdPath::kPlain:
      return true;
#if defined(__SSE2__)
    case TSimdPath::kSse2:
      return true;
    case TSimdPath::kSsse3:
      return __builtin_cpu_supports("ssse3");
    case TSimdPath::kAvx2:
      return __builtin_cpu_supports("avx2");
#endif
    default:
      return false;
  }
}

}  // namespace sorvin
