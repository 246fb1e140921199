// The 16-pixel masked blend steps: SSE2 spreads the weights with word shuffles, SSSE3 with one
// byte shuffle per lane parity, which takes far fewer instructions.
#if defined(__SSE2__)
#include <tmmintrin.h>

#include "graphics/blit/masked_blend_paths.h"
#include "graphics/blit/masked_blend_simd.h"

namespace sorvin {
namespace {

// The even and odd lanes of vector v take the weights of these pixels:
//   v0: 0 0 1 2 2 3 4 4 | 0 1 1 2 3 3 4 5          v1: 5 6 6 7 8 8 9 10 | 5 6 7 7 8 9 9 10
//   v2: 10 11 12 12 13 14 14 15 | 11 11 12 13 13 14 15 15
// lo holds the 16-bit weights of pixels 0..7, hi of 8..15; w gets even v0, odd v0, even v1, ...
template <int kLow, int kHigh>
inline __m128i Halves(__m128i src) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, kLow), kHigh);
}

inline void SpreadWeightsSse2(__m128i u, __m128i* w) {
  const __m128i lo = _mm_unpacklo_epi8(u, _mm_setzero_si128()),
                hi = _mm_unpackhi_epi8(u, _mm_setzero_si128());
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

__attribute__((target("ssse3"))) inline void SpreadWeightsSsse3(__m128i u, __m128i* w) {
  for (int v = 0; v < 3; ++v) {
    for (int p = 0; p < 2; ++p) {
      const __m128i control = _mm_load_si128(reinterpret_cast<const __m128i*>(kSpreadControls.b[p][v]));
      w[2 * v + p] = _mm_shuffle_epi8(u, control);
    }
  }
}

// Blends the 48 bytes of sixteen pixels with the spread weights w.
inline void Blend48(uint8_t* dst, const uint8_t* src, const __m128i* w) {
  for (int v = 0; v < 3; ++v) {
    __m128i* d = reinterpret_cast<__m128i*>(dst + 16 * v);
    const __m128i s8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16 * v));
    _mm_storeu_si128(d, BlendVector(s8, _mm_loadu_si128(d), w[2 * v], w[2 * v + 1]));
  }
}

// True when the step is done without arithmetic.
inline bool KeptOrCopied(uint8_t* dst, const uint8_t* src, __m128i u) {
  const TStepKind kind = KindOf(u);
  if (kind == TStepKind::kCopy) std::memcpy(dst, src, 48);
  return kind != TStepKind::kBlend;
}

// Sixteen pixels a step, the weights spread by byte shuffles or by word shuffles. Inlined into
// each path's function, so that the byte shuffles are compiled for the SSSE3 one only.
template <bool kByteShuffles>
__attribute__((always_inline)) inline int Steps(uint8_t* dst, const uint8_t* src, int count,
                                                const uint8_t* mask, unsigned l) {
  const __m128i level = _mm_set1_epi8(static_cast<char>(l));
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i u = WeightsLessOne(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i)), level);
    if (KeptOrCopied(dst + 3 * i, src + 3 * i, u)) continue;
    __m128i w[6];
    if constexpr (kByteShuffles) {
      SpreadWeightsSsse3(u, w);
    } else {
      SpreadWeightsSse2(u, w);
    }
    Blend48(dst + 3 * i, src + 3 * i, w);
  }
  return i;
}

}  // namespace

int MaskedStepsSse2(uint8_t* dst, const uint8_t* src, int count, const uint8_t* mask, unsigned l) {
  return Steps<false>(dst, src, count, mask, l);
}

__attribute__((target("ssse3"))) int MaskedStepsSsse3(uint8_t* dst, const uint8_t* src, int count,
                                                      const uint8_t* mask, unsigned l) {
  return Steps<true>(dst, src, count, mask, l);
}

}  // namespace sorvin

#endif
