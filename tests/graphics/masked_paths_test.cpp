// The masked rows on each instruction-set path over rows made of whole steps that keep, copy
// or blend, so that every skip of a step and every mix of them is met, with tails after them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "graphics/blit/blend_rows.h"
#include "graphics/blit/masked_blend_paths.h"

namespace sorvin::test {
namespace {

// The destination pixel d after blending source pixel s through mask byte m at level l.
void RefPixel(uint8_t* d, const uint8_t* s, int m, int l) {
  const int a = m + std::clamp(l, 0, 255) + 1;
  for (int k = 0; k < 3; ++k) {
    if (l < 255 && a <= 2) d[k] = s[k];
    if (l < 255 && a > 2 && a < 255) d[k] = uint8_t((s[k] * (257 - a) + d[k] * a) >> 8);
  }
}

// Blocks of 32 pixels: K mask 255, Z mask 0, E the threshold values 0 1 2 3 251..255 in turn,
// R random; the row ends with `tail` more random pixels.
struct TPatternCase {
  const char* blocks;
  int tail;
  int level;
};

const TPatternCase kPatterns[] = {
    {"K", 0, 0},     {"Z", 0, 0},    {"E", 0, 0},          {"R", 0, 0},     {"KZ", 16, 0},
    {"ZK", 17, 0},   {"KRZ", 1, 0},  {"ZZZZ", 31, 0},      {"KKKK", 15, 0}, {"RERE", 5, 1},
    {"ZEKR", 16, 2}, {"EEZ", 3, 3},  {"KZKZ", 0, 127},     {"RRR", 9, 200}, {"ZRK", 33, 253},
    {"RZ", 7, 254},  {"KR", 2, 255}, {"RRRRRRRRR", 4, -5},
};

std::vector<uint8_t> PatternMask(const TPatternCase& c, std::mt19937& rng) {
  const uint8_t edges[] = {0, 1, 2, 3, 251, 252, 253, 254, 255};
  std::vector<uint8_t> mask;
  for (const char* b = c.blocks; *b; ++b) {
    for (int i = 0; i < 32; ++i) {
      mask.push_back(*b == 'K' ? 255 : *b == 'Z' ? 0 : *b == 'E' ? edges[i % 9] : uint8_t(rng()));
    }
  }
  for (int i = 0; i < c.tail; ++i) mask.push_back(uint8_t(rng()));
  return mask;
}

TEST(MaskedPathsTest, EveryPathEqualsTheRuleOnWholeSteps) {
  std::mt19937 rng(31);
  std::vector<TRgbQuad> palette(256);
  for (TRgbQuad& q : palette) q = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
  for (TMaskedPath path : AvailableMaskedPaths()) {
    ASSERT_TRUE(ForceMaskedPath(path));
    for (const TPatternCase& c : kPatterns) {
      const std::vector<uint8_t> mask = PatternMask(c, rng);
      const int n = int(mask.size());
      std::vector<uint8_t> src(3 * n), index(n), dst(3 * n), colours(3 * n);
      for (auto& v : src) v = uint8_t(rng());
      for (auto& v : dst) v = uint8_t(rng());
      for (int i = 0; i < n; ++i) {
        index[i] = uint8_t(rng());
        colours[3 * i] = palette[index[i]].blue, colours[3 * i + 1] = palette[index[i]].green;
        colours[3 * i + 2] = palette[index[i]].red;
      }
      std::vector<uint8_t> fast24 = dst, fast8 = dst, ref24 = dst, ref8 = dst;
      BlendRowMasked24(fast24.data(), src.data(), n, mask.data(), c.level);
      BlendRowMaskedPaletted(fast8.data(), index.data(), palette.data(), n, mask.data(), c.level);
      for (int i = 0; i < n; ++i) {
        RefPixel(&ref24[3 * i], &src[3 * i], mask[i], c.level);
        RefPixel(&ref8[3 * i], &colours[3 * i], mask[i], c.level);
      }
      const std::string where =
          std::string(SimdPathName(path)) + " " + c.blocks + "+" + std::to_string(c.tail);
      ASSERT_EQ(fast24, ref24) << where << " level=" << c.level;
      ASSERT_EQ(fast8, ref8) << where << " level=" << c.level << " (paletted)";
    }
  }
  ForceMaskedPath(AvailableMaskedPaths().back());
}

// The plain and SSE2 paths exist on every x86-64 processor; a path that is not listed cannot be
// forced, and the default is the last listed.
TEST(MaskedPathsTest, ListedPathsAreTheForcibleOnes) {
  const std::vector<TMaskedPath> listed = AvailableMaskedPaths();
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.front(), TMaskedPath::kPlain);
#if defined(__SSE2__)
  ASSERT_GE(listed.size(), 2u);
  EXPECT_EQ(listed[1], TMaskedPath::kSse2);
#endif
  for (TMaskedPath p : {TMaskedPath::kPlain, TMaskedPath::kSse2, TMaskedPath::kSsse3, TMaskedPath::kAvx2}) {
    const bool is_listed = std::find(listed.begin(), listed.end(), p) != listed.end();
    EXPECT_EQ(ForceMaskedPath(p), is_listed) << SimdPathName(p);
  }
  ForceMaskedPath(listed.back());
}

}  // namespace
}  // namespace sorvin::test
