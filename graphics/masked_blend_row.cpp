// The masked blend row: a = m + L + 1 per pixel; a >= 255 keeps, a <= 2 copies, otherwise
// each byte becomes (src * (257 - a) + dst * a) >> 8.
#include <cstring>

#include "graphics/blend_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sorvin {
namespace {

// Keep and copy fold into the blend with the destination weight 256 or 1: the source weight
// 257 - w is then 1 or 256, whose product cannot reach the shifted-out byte. One rule for all
// three cases gives the same bytes and needs no branch.
inline unsigned DestinationWeight(unsigned a) { return a >= 255 ? 256 : a <= 2 ? 1 : a; }

void MaskedPlain(uint8_t* __restrict dst, const uint8_t* __restrict src, int count,
                 const uint8_t* __restrict mask, unsigned l) {
  for (int i = 0; i < count; ++i) {
    const unsigned wd = DestinationWeight(mask[i] + l + 1), ws = 257 - wd;
    for (int k = 0; k < 3; ++k) {
      dst[3 * i + k] = static_cast<uint8_t>((src[3 * i + k] * ws + dst[3 * i + k] * wd) >> 8);
    }
  }
}

#if defined(__SSE2__)

// Each 16-byte vector is worked as its even and its odd bytes in 16-bit lanes, which needs no
// unpacking of the pixels. Byte j of the 48 bytes of sixteen pixels belongs to pixel j / 3, so
// the even and odd lanes of vector v take the weights of these pixels:
//   v0: 0 0 1 2 2 3 4 4 | 0 1 1 2 3 3 4 5          v1: 5 6 6 7 8 8 9 10 | 5 6 7 7 8 9 9 10
//   v2: 10 11 12 12 13 14 14 15 | 11 11 12 13 13 14 15 15
// lo holds the 16-bit weights of pixels 0..7, hi of 8..15; w gets even v0, odd v0, even v1, ...
template <int kLow, int kHigh>
inline __m128i Halves(__m128i src) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, kLow), kHigh);
}

inline void SpreadWeights(__m128i lo, __m128i hi, __m128i* w) {
  const __m128i p0 = _mm_shuffle_epi32(lo, _MM_SHUFFLE(2, 1, 1, 0));  // pixels 0-3 | 2-5
  w[0] = Halves<_MM_SHUFFLE(2, 1, 0, 0), _MM_SHUFFLE(2, 2, 1, 0)>(p0);
  w[1] = Halves<_MM_SHUFFLE(2, 1, 1, 0), _MM_SHUFFLE(3, 2, 1, 1)>(p0);
  const __m128i p1 = _mm_castps_si128(
      _mm_shuffle_ps(_mm_castsi128_ps(lo), _mm_castsi128_ps(hi), _MM_SHUFFLE(1, 0, 3, 2)));  // 4-7 | 8-11
  w[2] = Halves<_MM_SHUFFLE(3, 2, 2, 1), _MM_SHUFFLE(2, 1, 0, 0)>(p1);
  w[3] = Halves<_MM_SHUFFLE(3, 3, 2, 1), _MM_SHUFFLE(2, 1, 1, 0)>(p1);
  const __m128i p2 = _mm_shuffle_epi32(hi, _MM_SHUFFLE(3, 2, 2, 1));  // 10-13 | 12-15
  w[4] = Halves<_MM_SHUFFLE(2, 2, 1, 0), _MM_SHUFFLE(3, 2, 2, 1)>(p2);
  w[5] = Halves<_MM_SHUFFLE(3, 2, 1, 1), _MM_SHUFFLE(3, 3, 2, 1)>(p2);
}

// DestinationWeight - 1 of sixteen pixels as bytes: m + L saturated, then 254 -> 255 (keep)
// and 1 -> 0 (copy); 0 and 255 already are.
inline __m128i WeightsLessOne(__m128i m, __m128i level) {
  __m128i u = _mm_adds_epu8(m, level);
  u = _mm_sub_epi8(u, _mm_cmpeq_epi8(u, _mm_set1_epi8(static_cast<char>(254))));
  return _mm_add_epi8(u, _mm_cmpeq_epi8(u, _mm_set1_epi8(1)));
}

// Sixteen bytes with u = w - 1 per byte in the even and the odd lanes:
// s * (257 - w) + d * w = s * 256 + d + (d - s) * u lies in 0..65535, so the wrapping 16-bit
// arithmetic gives it exactly.
inline __m128i BlendVector(__m128i s8, __m128i d8, __m128i u_even, __m128i u_odd) {
  const __m128i low = _mm_set1_epi16(0x00FF), high = _mm_set1_epi16(static_cast<short>(0xFF00));
  const __m128i s_even = _mm_and_si128(s8, low), s_odd = _mm_srli_epi16(s8, 8);
  const __m128i d_even = _mm_and_si128(d8, low), d_odd = _mm_srli_epi16(d8, 8);
  const __m128i sd_even = _mm_or_si128(d_even, _mm_slli_epi16(s8, 8));
  const __m128i sd_odd = _mm_or_si128(d_odd, _mm_and_si128(s8, high));
  const __m128i even = _mm_add_epi16(sd_even, _mm_mullo_epi16(_mm_sub_epi16(d_even, s_even), u_even));
  const __m128i odd = _mm_add_epi16(sd_odd, _mm_mullo_epi16(_mm_sub_epi16(d_odd, s_odd), u_odd));
  return _mm_or_si128(_mm_srli_epi16(even, 8), _mm_and_si128(odd, high));
}

// Sixteen pixels a step; returns the pixels done. Masks are mostly wholly opaque or wholly
// transparent, so steps that only keep or only copy skip the arithmetic.
int MaskedSse2(uint8_t* dst, const uint8_t* src, int count, const uint8_t* mask, unsigned l) {
  const __m128i zero = _mm_setzero_si128(), level = _mm_set1_epi8(static_cast<char>(l));
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i u = WeightsLessOne(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i)), level);
    const int keep = _mm_movemask_epi8(_mm_cmpeq_epi8(u, _mm_set1_epi8(-1)));
    if (keep == 0xFFFF) continue;
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(u, zero)) == 0xFFFF) {
      std::memcpy(dst + 3 * i, src + 3 * i, 48);
      continue;
    }
    __m128i w[6];
    SpreadWeights(_mm_unpacklo_epi8(u, zero), _mm_unpackhi_epi8(u, zero), w);
    for (int v = 0; v < 3; ++v) {
      __m128i* d = reinterpret_cast<__m128i*>(dst + 3 * i + 16 * v);
      const __m128i s8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * i + 16 * v));
      _mm_storeu_si128(d, BlendVector(s8, _mm_loadu_si128(d), w[2 * v], w[2 * v + 1]));
    }
  }
  return i;
}

#endif

}  // namespace

void BlendRowMasked24(uint8_t* __restrict dst, const uint8_t* __restrict src, int count,
                      const uint8_t* __restrict mask, int level) {
  if (level >= 255 || count <= 0) return;
  const unsigned l = static_cast<unsigned>(ClampLevel(level));
  int done = 0;
#if defined(__SSE2__)
  done = MaskedSse2(dst, src, count, mask, l);
#endif
  MaskedPlain(dst + 3 * done, src + 3 * done, count - done, mask + done, l);
}

}  // namespace sorvin
