// The paletted level blend's AVX2 step: 32 indices gathered from the prepared table straight
// into vectors, then ((a * keep) >> 8) + table pixel per byte, as the plain rows do.
#if defined(__SSE2__)
#include <immintrin.h>

#include "graphics/blit/level_blend_paths.h"
#include "graphics/blit/palette_gather_avx2.h"

namespace sorvin {

__attribute__((target("avx2"))) int PalettedStepsAvx2(uint8_t* out, const uint8_t* a, const uint8_t* b,
                                                      const TPalettedBlend& p, int count) {
  const __m256i keep = _mm256_set1_epi16(static_cast<short>(p.keep)), zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    __m256i t[3];
    GatherPixels32(p.pixels, b + i, t);
    for (int v = 0; v < 3; ++v) {
      const size_t at = 3 * static_cast<size_t>(i) + 32 * v;
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + at));
      const __m256i lo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(x, zero), keep), 8);
      const __m256i hi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(x, zero), keep), 8);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at),
                          _mm256_add_epi8(_mm256_packus_epi16(lo, hi), t[v]));
    }
  }
  return i;
}

}  // namespace sorvin

#endif
