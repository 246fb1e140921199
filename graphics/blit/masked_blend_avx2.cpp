// The 32-pixel masked blend step on 32-byte vectors. Their two 128-bit lanes shuffle bytes only
// within themselves, so each vector's weights come from the half of the 32 pixels its lanes
// cover: 96 bytes are lanes of pixels 0-5, 5-10 | 10-15, 16-21 | 21-26, 26-31.
#if defined(__SSE2__)
#include <immintrin.h>

#include "graphics/blit/masked_blend_paths.h"
#include "graphics/blit/masked_blend_simd.h"
#include "graphics/blit/palette_gather_avx2.h"

#define SORVIN_AVX2 __attribute__((target("avx2")))

namespace sorvin {
namespace {

SORVIN_AVX2 inline __m256i WeightsLessOne32(__m256i m, __m256i level) {
  __m256i u = _mm256_adds_epu8(m, level);
  u = _mm256_sub_epi8(u, _mm256_cmpeq_epi8(u, _mm256_set1_epi8(static_cast<char>(254))));
  return _mm256_add_epi8(u, _mm256_cmpeq_epi8(u, _mm256_set1_epi8(1)));
}

// BlendVector of the 16-byte steps on twice the width; the same exact 16-bit arithmetic.
SORVIN_AVX2 inline __m256i BlendVector32(__m256i s8, __m256i d8, __m256i u_even, __m256i u_odd) {
  const __m256i low = _mm256_set1_epi16(0x00FF), high = _mm256_set1_epi16(static_cast<short>(0xFF00));
  const __m256i s_even = _mm256_and_si256(s8, low), s_odd = _mm256_srli_epi16(s8, 8);
  const __m256i d_even = _mm256_and_si256(d8, low), d_odd = _mm256_srli_epi16(d8, 8);
  const __m256i sd_even = _mm256_or_si256(d_even, _mm256_slli_epi16(s8, 8));
  const __m256i sd_odd = _mm256_or_si256(d_odd, _mm256_and_si256(s8, high));
  const __m256i even =
      _mm256_add_epi16(sd_even, _mm256_mullo_epi16(_mm256_sub_epi16(d_even, s_even), u_even));
  const __m256i odd = _mm256_add_epi16(sd_odd, _mm256_mullo_epi16(_mm256_sub_epi16(d_odd, s_odd), u_odd));
  return _mm256_or_si256(_mm256_srli_epi16(even, 8), _mm256_and_si256(odd, high));
}

SORVIN_AVX2 inline TStepKind KindOf32(__m256i u) {
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(u, _mm256_set1_epi8(-1))) == -1) return TStepKind::kKeep;
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(u, _mm256_setzero_si256())) == -1) return TStepKind::kCopy;
  return TStepKind::kBlend;
}

SORVIN_AVX2 inline __m256i Control(int parity, int v) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(kSpreadControls.b[parity][2 * v]));
}

// Whole steps of 32 pixels; source(i, s) gives the three source vectors of the step at pixel
// i, and is only asked for steps that copy or blend.
template <class Source>
SORVIN_AVX2 inline __attribute__((always_inline)) int Steps32(uint8_t* dst, int count, const uint8_t* mask,
                                                              unsigned l, Source source) {
  const __m256i level = _mm256_set1_epi8(static_cast<char>(l));
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i u = WeightsLessOne32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + i)), level);
    const TStepKind kind = KindOf32(u);
    if (kind == TStepKind::kKeep) continue;
    __m256i s8[3];
    source(i, s8);
    __m256i* d = reinterpret_cast<__m256i*>(dst + 3 * i);
    if (kind == TStepKind::kCopy) {
      for (int v = 0; v < 3; ++v) _mm256_storeu_si256(d + v, s8[v]);
      continue;
    }
    // Both lanes pixels 0-15; pixels 0-15 | 16-31; both lanes 16-31.
    const __m256i from[3] = {_mm256_permute2x128_si256(u, u, 0x00), u, _mm256_permute2x128_si256(u, u, 0x11)};
    for (int v = 0; v < 3; ++v) {
      const __m256i u_even = _mm256_shuffle_epi8(from[v], Control(0, v));
      const __m256i u_odd = _mm256_shuffle_epi8(from[v], Control(1, v));
      _mm256_storeu_si256(d + v, BlendVector32(s8[v], _mm256_loadu_si256(d + v), u_even, u_odd));
    }
  }
  return i;
}

// The sources of the steps: a 24-bit row, or indices through the palette.
struct TRowSource {
  const uint8_t* src;
  SORVIN_AVX2 void operator()(int at, __m256i* s8) const {
    for (int v = 0; v < 3; ++v)
      s8[v] =
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 3 * static_cast<size_t>(at) + 32 * v));
  }
};

struct TPaletteSource {
  const uint8_t* src;
  const TRgbQuad* palette;
  SORVIN_AVX2 void operator()(int at, __m256i* s8) const { GatherPixels32(palette, src + at, s8); }
};

}  // namespace

SORVIN_AVX2 int MaskedStepsAvx2(uint8_t* dst, const uint8_t* src, int count, const uint8_t* mask,
                                unsigned l) {
  const int i = Steps32(dst, count, mask, l, TRowSource{src});
  // A processor with AVX2 has SSSE3: its 16-pixel step takes a remaining half step.
  return i + MaskedStepsSsse3(dst + 3 * i, src + 3 * i, count - i, mask + i, l);
}

SORVIN_AVX2 int MaskedPalettedStepsAvx2(uint8_t* dst, const uint8_t* src, const TRgbQuad* palette, int count,
                                        const uint8_t* mask, unsigned l) {
  return Steps32(dst, count, mask, l, TPaletteSource{src, palette});
}

}  // namespace sorvin

#endif
