// The planned resample's vector steps. Each group shuffles its left and right bytes out of one
// 16-byte read into 16-bit lanes and applies the rule there: p0 * (16384 - f) + p1 * f is
// p0 * 16384 + (p1 - p0) * f, so a channel is p0 + floor((p1 - p0) * f / 16384); with both
// factors doubled that is the high half of a signed 16-bit product, exact for |p1 - p0| <= 255
// and f < 16384.
#if defined(__SSE2__)
#include <immintrin.h>

#include "graphics/scale/resample_plan.h"

#define SORVIN_SSSE3 __attribute__((target("ssse3")))
#define SORVIN_AVX2 __attribute__((target("avx2")))

namespace sorvin {
namespace {

SORVIN_SSSE3 inline __m128i Group16(const uint8_t* row, const TResampleGroups& gs, int g, __m128i bpp) {
  const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + gs.offsets[g]));
  const __m128i left_lanes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gs.lanes + 16 * g));
  const __m128i left = _mm_shuffle_epi8(src, left_lanes);
  const __m128i right = _mm_shuffle_epi8(src, _mm_add_epi8(left_lanes, bpp));
  const __m128i f2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gs.fracs + 8 * g));
  const __m128i d2 = _mm_slli_epi16(_mm_sub_epi16(right, left), 1);
  return _mm_add_epi16(left, _mm_mulhi_epi16(d2, f2));
}

// Groups from `g` on, two a step and a last one alone.
SORVIN_SSSE3 inline void GroupsFrom(uint8_t* out, const uint8_t* row, const TResampleGroups& gs, int g,
                                    int bpp) {
  const __m128i b = _mm_set1_epi8(static_cast<char>(bpp));
  for (; g + 2 <= gs.count; g += 2) {
    const __m128i bytes = _mm_packus_epi16(Group16(row, gs, g, b), Group16(row, gs, g + 1, b));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * g), bytes);
  }
  if (g < gs.count) {
    const __m128i v = Group16(row, gs, g, b);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 8 * g), _mm_packus_epi16(v, v));
  }
}

// Groups g and g + 1 in the two 128-bit lanes; shuffles stay within a lane, as the groups do.
SORVIN_AVX2 inline __m256i Group32(const uint8_t* row, const TResampleGroups& gs, int g, __m256i bpp) {
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + gs.offsets[g]));
  const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + gs.offsets[g + 1]));
  const __m256i src = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
  const __m256i left_lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(gs.lanes + 16 * g));
  const __m256i left = _mm256_shuffle_epi8(src, left_lanes);
  const __m256i right = _mm256_shuffle_epi8(src, _mm256_add_epi8(left_lanes, bpp));
  const __m256i f2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(gs.fracs + 8 * g));
  const __m256i d2 = _mm256_slli_epi16(_mm256_sub_epi16(right, left), 1);
  return _mm256_add_epi16(left, _mm256_mulhi_epi16(d2, f2));
}

}  // namespace

void ResampleGroupsSsse3(uint8_t* out, const uint8_t* row, const TResampleGroups& groups, int bpp) {
  GroupsFrom(out, row, groups, 0, bpp);
}

SORVIN_AVX2 void ResampleGroupsAvx2(uint8_t* out, const uint8_t* row, const TResampleGroups& groups,
                                    int bpp) {
  const __m256i b = _mm256_set1_epi8(static_cast<char>(bpp));
  int g = 0;
  for (; g + 4 <= groups.count; g += 4) {
    // Packing keeps lanes apart: its quarters are groups g, g + 2, g + 1, g + 3.
    const __m256i bytes = _mm256_packus_epi16(Group32(row, groups, g, b), Group32(row, groups, g + 2, b));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * g), _mm256_permute4x64_epi64(bytes, 0xD8));
  }
  GroupsFrom(out, row, groups, g, bpp);
}

}  // namespace sorvin
#endif
