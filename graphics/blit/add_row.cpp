// The additive row: dst = min(255, dst + ((src * k) >> 8)) per byte.
#include "graphics/blit/blend_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sorvin {

void AddRow(uint8_t* __restrict dst, const uint8_t* __restrict src, size_t bytes, int k) {
  const uint16_t weight = static_cast<uint16_t>(ClampLevel(k));
  size_t i = 0;
#if defined(__SSE2__)
  // src placed in the high byte of a 16-bit lane times k, high half kept: (src * 256 * k) >> 16
  // is (src * k) >> 8 exactly; the saturating byte add is the min with 255.
  const __m128i zero = _mm_setzero_si128(), kk = _mm_set1_epi16(static_cast<short>(weight));
  for (; i + 16 <= bytes; i += 16) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i* d = reinterpret_cast<__m128i*>(dst + i);
    const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, s), kk);
    const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, s), kk);
    _mm_storeu_si128(d, _mm_adds_epu8(_mm_loadu_si128(d), _mm_packus_epi16(lo, hi)));
  }
#endif
  for (; i < bytes; ++i) {
    const unsigned v = dst[i] + ((src[i] * weight) >> 8);
    dst[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
  }
}

}  // namespace sorvin
