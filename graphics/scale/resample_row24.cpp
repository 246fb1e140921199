// Horizontal bilinear resample of a 24-bit row: output pixel k samples x = start + k * step
// (1/16384 source pixels), x0 = x >> 14, f = x & 16383, and each channel becomes
// (p[x0] * (16384 - f) + p[x0 + 1] * f) >> 14.
#include <cstring>

#include "graphics/scale/scaled_copy.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sorvin {
namespace {

inline void ResamplePixel(uint8_t* out, const uint8_t* p, uint32_t f) {
  const uint32_t g = 16384 - f;
  out[0] = static_cast<uint8_t>((p[0] * g + p[3] * f) >> 14);
  out[1] = static_cast<uint8_t>((p[1] * g + p[4] * f) >> 14);
  out[2] = static_cast<uint8_t>((p[2] * g + p[5] * f) >> 14);
}

#if defined(__SSE2__)

inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// One sample's inputs: its left pixel, its right pixel (read from two bytes earlier so that
// nothing past the right pixel is touched) and 2f in both halves of a 32-bit word.
struct TSample {
  uint32_t left, right, frac;
};

inline TSample Sample(const uint8_t* row, int32_t x) {
  const uint8_t* p = row + 3 * (x >> 14);
  const uint32_t f2 = static_cast<uint32_t>(x & 16383) << 1;
  return TSample{Load32(p), Load32(p + 2) >> 8, f2 | (f2 << 16)};
}

// p0 * (16384 - f) + p1 * f is p0 * 16384 + (p1 - p0) * f, so the rule is
// p0 + floor((p1 - p0) * f / 16384); with both factors doubled that is the high half of a
// signed 16-bit product, exact for |p1 - p0| <= 255 and f < 16384.
inline __m128i Lerp16(__m128i p0, __m128i p1, __m128i f2) {
  const __m128i d2 = _mm_slli_epi16(_mm_sub_epi16(p1, p0), 1);
  return _mm_add_epi16(p0, _mm_mulhi_epi16(d2, f2));
}

// Bytes B G R x of four pixels into their twelve packed bytes, the last four bytes zero.
inline __m128i PackPixels(__m128i v) {
  const __m128i low3 = _mm_set1_epi64x(0xFFFFFF), next3 = _mm_set1_epi64x(0xFFFFFF000000);
  v = _mm_or_si128(_mm_and_si128(v, low3), _mm_and_si128(_mm_srli_epi64(v, 8), next3));
  return _mm_or_si128(_mm_move_epi64(v), _mm_slli_si128(_mm_srli_si128(v, 8), 6));
}

// Four pixels a step while a 16-byte store stays inside the row; returns the pixels done.
int ResampleSse2(uint8_t* out, const uint8_t* row, int count, int32_t start, int32_t step) {
  const __m128i zero = _mm_setzero_si128();
  int32_t x = start;
  int k = 0;
  for (; k + 6 <= count; k += 4, x += 4 * step) {
    const TSample s0 = Sample(row, x), s1 = Sample(row, x + step), s2 = Sample(row, x + 2 * step),
                  s3 = Sample(row, x + 3 * step);
    const __m128i left = _mm_setr_epi32(s0.left, s1.left, s2.left, s3.left);
    const __m128i right = _mm_setr_epi32(s0.right, s1.right, s2.right, s3.right);
    const __m128i frac = _mm_setr_epi32(s0.frac, s1.frac, s2.frac, s3.frac);
    const __m128i lo =
        Lerp16(_mm_unpacklo_epi8(left, zero), _mm_unpacklo_epi8(right, zero), _mm_unpacklo_epi32(frac, frac));
    const __m128i hi =
        Lerp16(_mm_unpackhi_epi8(left, zero), _mm_unpackhi_epi8(right, zero), _mm_unpackhi_epi32(frac, frac));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * k), PackPixels(_mm_packus_epi16(lo, hi)));
  }
  return k;
}

#endif

}  // namespace

void ResampleRow24(uint8_t* out, const uint8_t* row, int count, int32_t start, int32_t step) {
  int k = 0;
#if defined(__SSE2__)
  k = ResampleSse2(out, row, count, start, step);
#endif
  for (int32_t x = start + k * step; k < count; ++k, x += step)
    ResamplePixel(out + 3 * k, row + 3 * (x >> 14), x & 16383);
}

}  // namespace sorvin
