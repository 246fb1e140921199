// Internal to the blitters: 32 palette indices looked up as whole four-byte pixels and packed
// into the 96 bytes of 32 B, G, R pixels in registers, without a pass through memory. Inserts
// of single lookups are faster than the gather instruction on the processors measured.
#pragma once

#if defined(__SSE2__)
#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace sorvin {

// Sixteen pixels as three 16-byte vectors.
__attribute__((target("avx2"))) inline void LookUpPixels16(const int* table, const uint8_t* index,
                                                           __m128i out[3]) {
  const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  __m128i p[4];  // each: four pixels' twelve bytes, then four zeros
  for (int q = 0; q < 4; ++q) {
    uint32_t x;
    std::memcpy(&x, index + 4 * q, 4);
    __m128i v = _mm_cvtsi32_si128(table[x & 255]);
    v = _mm_insert_epi32(v, table[(x >> 8) & 255], 1);
    v = _mm_insert_epi32(v, table[(x >> 16) & 255], 2);
    v = _mm_insert_epi32(v, table[x >> 24], 3);
    p[q] = _mm_shuffle_epi8(v, pack);
  }
  out[0] = _mm_or_si128(p[0], _mm_slli_si128(p[1], 12));
  out[1] = _mm_or_si128(_mm_srli_si128(p[1], 4), _mm_slli_si128(p[2], 8));
  out[2] = _mm_or_si128(_mm_srli_si128(p[2], 8), _mm_slli_si128(p[3], 4));
}

// table: 256 entries of four bytes, B, G, R first; out: three 32-byte vectors of pixels.
__attribute__((target("avx2"))) inline void GatherPixels32(const void* table, const uint8_t* index,
                                                           __m256i out[3]) {
  const int* entries = static_cast<const int*>(table);
  __m128i a[3], b[3];
  LookUpPixels16(entries, index, a);
  LookUpPixels16(entries, index + 16, b);
  out[0] = _mm256_set_m128i(a[1], a[0]);
  out[1] = _mm256_set_m128i(b[0], a[2]);
  out[2] = _mm256_set_m128i(b[2], b[1]);
}

}  // namespace sorvin

#endif
