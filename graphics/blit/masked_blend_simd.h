// Pieces shared by the 16- and 32-pixel masked blend steps. Sixteen pixels are 48 bytes, three
// vectors of 16; each vector is worked as its even and its odd bytes in 16-bit lanes, so the
// pixels need no unpacking, only the per-pixel weights need spreading onto their bytes.
#pragma once

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace sorvin {

// DestinationWeight - 1 (u, 0 copy .. 255 keep) of sixteen pixels as bytes: m + L saturated,
// then 254 -> 255 (keep) and 1 -> 0 (copy); 0 and 255 already are.
inline __m128i WeightsLessOne(__m128i m, __m128i level) {
  __m128i u = _mm_adds_epu8(m, level);
  u = _mm_sub_epi8(u, _mm_cmpeq_epi8(u, _mm_set1_epi8(static_cast<char>(254))));
  return _mm_add_epi8(u, _mm_cmpeq_epi8(u, _mm_set1_epi8(1)));
}

// Sixteen bytes with u per byte in the even and the odd lanes:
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

enum class TStepKind { kKeep, kCopy, kBlend };

// Masks are mostly wholly opaque or wholly transparent: such steps skip the arithmetic.
inline TStepKind KindOf(__m128i u) {
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(u, _mm_set1_epi8(-1))) == 0xFFFF) return TStepKind::kKeep;
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(u, _mm_setzero_si128())) == 0xFFFF) return TStepKind::kCopy;
  return TStepKind::kBlend;
}

// Byte shuffle controls that put the weight of each byte's pixel into its 16-bit lane, zero
// above. Row [p][k]: lanes of parity p (0 even, 1 odd) of the k-th 16 bytes of 32 pixels;
// pixel (16k + byte) / 3, counted within its half of sixteen. [p][2v] and [p][2v + 1] are
// adjacent, so one 32-byte load gives both 128-bit lanes of a 32-byte vector v.
struct alignas(32) TSpreadControls {
  uint8_t b[2][6][16];
};

constexpr TSpreadControls MakeSpreadControls() {
  TSpreadControls c{};
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < 6; ++k)
      for (int t = 0; t < 8; ++t) {
        c.b[p][k][2 * t] = static_cast<uint8_t>((16 * k + 2 * t + p) / 3 - (k >= 3 ? 16 : 0));
        c.b[p][k][2 * t + 1] = 0x80;
      }
  return c;
}

inline constexpr TSpreadControls kSpreadControls = MakeSpreadControls();

}  // namespace sorvin

#endif
