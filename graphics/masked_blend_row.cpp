// The masked blend row: a = m + L + 1 per pixel; a >= 255 keeps, a <= 2 copies, otherwise
// each byte becomes (src * (257 - a) + dst * a) >> 8.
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

// Eight 16-bit weights w0..w7 of eight pixels, each repeated for its pixel's three bytes:
// three vectors covering 24 bytes.
inline void TripleWeights(__m128i w, __m128i* out) {
  const __m128i w0123 = _mm_unpacklo_epi64(w, w);
  out[0] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(w0123, _MM_SHUFFLE(1, 0, 0, 0)), _MM_SHUFFLE(2, 2, 1, 1));
  const __m128i w2345 = _mm_shuffle_epi32(w, _MM_SHUFFLE(2, 2, 1, 1));
  out[1] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(w2345, _MM_SHUFFLE(1, 1, 1, 0)), _MM_SHUFFLE(1, 0, 0, 0));
  const __m128i w4567 = _mm_unpackhi_epi64(w, w);
  out[2] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(w4567, _MM_SHUFFLE(2, 2, 1, 1)), _MM_SHUFFLE(3, 3, 3, 2));
}

// DestinationWeight on eight lanes of a = m + L + 1 (1..510).
inline __m128i DestinationWeights(__m128i a) {
  __m128i w = _mm_min_epi16(a, _mm_set1_epi16(256));
  w = _mm_add_epi16(w, _mm_cmpeq_epi16(w, _mm_set1_epi16(2)));     // 2 -> 1
  return _mm_sub_epi16(w, _mm_cmpeq_epi16(w, _mm_set1_epi16(255)));  // 255 -> 256
}

// Eight bytes: s * 257 + (d - s) * w equals s * (257 - w) + d * w and lies in 0..65535, so
// the wrapping 16-bit arithmetic gives it exactly.
inline __m128i BlendHalf(__m128i s8, __m128i d8, __m128i w, bool high) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i s = high ? _mm_unpackhi_epi8(s8, zero) : _mm_unpacklo_epi8(s8, zero);
  const __m128i d = high ? _mm_unpackhi_epi8(d8, zero) : _mm_unpacklo_epi8(d8, zero);
  const __m128i s257 = high ? _mm_unpackhi_epi8(s8, s8) : _mm_unpacklo_epi8(s8, s8);
  return _mm_srli_epi16(_mm_add_epi16(s257, _mm_mullo_epi16(_mm_sub_epi16(d, s), w)), 8);
}

// Sixteen pixels a step; returns the pixels done.
int MaskedSse2(uint8_t* dst, const uint8_t* src, int count, const uint8_t* mask, unsigned l) {
  const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi16(static_cast<short>(l + 1));
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
    __m128i w[6];
    TripleWeights(DestinationWeights(_mm_add_epi16(_mm_unpacklo_epi8(m, zero), bias)), w);
    TripleWeights(DestinationWeights(_mm_add_epi16(_mm_unpackhi_epi8(m, zero), bias)), w + 3);
    for (int v = 0; v < 3; ++v) {
      __m128i* d = reinterpret_cast<__m128i*>(dst + 3 * i + 16 * v);
      const __m128i s8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * i + 16 * v));
      const __m128i d8 = _mm_loadu_si128(d);
      _mm_storeu_si128(d, _mm_packus_epi16(BlendHalf(s8, d8, w[2 * v], false), BlendHalf(s8, d8, w[2 * v + 1], true)));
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
