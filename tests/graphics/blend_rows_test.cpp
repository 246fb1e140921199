/*
 * Checks the row routines that blend, mask and fill pixels against small scalar formulas written
 * out here. A level or mask is the weight of the destination: 0 lets the source cover, and high
 * values keep what is there. Values are chosen at the edges where a formula changes from copying
 * to blending to keeping, since rounding there differs by one step. The paletted rows are also run
 * on each available SIMD path, which has to be forced before the routines are called.
 */
#include "graphics/blit/blend_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/blit/masked_blend_paths.h"

namespace sorvin::test {
namespace {

// The rules, byte by byte, as the reference the row routines must equal.
uint8_t RefBlend(int a, int b, int l) { return uint8_t((a * (l + 1) + b * (256 - l)) >> 8); }
// Each product loses its fraction before the sum, so the result can be one lower than RefBlend's.
// The weights l + 1 and 256 - l add up to 257, which keeps 255 on both sides at 255.
uint8_t RefSplit(int a, int c, int l) { return uint8_t(((a * (l + 1)) >> 8) + ((c * (256 - l)) >> 8)); }
// Mask and level add up to one weight a for the destination. The keep test has to come first: a
// can reach 511, and 257 - a would turn negative. With l = 0, mask 1 gives a = 2 and copies, 2
// gives a = 3 and blends, and 254 gives a = 255 and keeps.
uint8_t RefMasked(int src, int dst, int m, int l) {
  int a = m + l + 1;
  if (l >= 255 || a >= 255) return uint8_t(dst);
  if (a <= 2) return uint8_t(src);
  return uint8_t((src * (257 - a) + dst * a) >> 8);
}

TEST(BlendRowsTest, LevelBlendBoundaries) {
  const int levels[] = {0, 1, 127, 254, 255};
  const uint8_t values[] = {0, 1, 2, 127, 128, 254, 255};
  for (int l : levels)
    for (uint8_t a : values)
      for (uint8_t b : values) {
        uint8_t ra[3] = {a, a, a}, rb[3] = {b, b, b}, out[3];
        // The first input is weighted by L + 1 and the second by 256 - L, so swapping the two
        // arguments reverses the meaning of the level.
        BlendRow24(out, ra, rb, 1, l);
        ASSERT_EQ(out[0], RefBlend(a, b, l)) << "L=" << l << " a=" << int(a) << " b=" << int(b);
      }
  uint8_t a[3] = {10, 20, 30}, b[3] = {200, 100, 0}, out[3];
  BlendRow24(out, a, b, 1, 0);
  EXPECT_EQ(out[0], 200);  // L = 0: the source (b) covers
  BlendRow24(out, a, b, 1, 255);
  EXPECT_EQ(out[2], 30);         // L = 255: the destination (a) stays
  BlendRow24(out, a, b, 1, -2);  // clamped: no byte wrap turns white black
  EXPECT_EQ(out[0], 200);
  BlendRow24(out, a, b, 1, 999);
  // 999 acts as 255: (10 * 256 + 200 * 1) >> 8 = 2760 >> 8 = 10.
  EXPECT_EQ(out[0], 10);
}

TEST(BlendRowsTest, PalettedSourceKeepsTheSplitRounding) {
  // dst 1, src 1, L = 127: the combined rule gives 1, the split rule 0.
  uint8_t dst24[3] = {1, 1, 1}, src24[3] = {1, 1, 1}, out[3];
  BlendRow24(out, dst24, src24, 1, 127);
  // The combined sum is 128 + 129 = 257, and 257 >> 8 = 1. In the paletted form below, 128 >> 8
  // and 129 >> 8 are both 0 before they are added.
  EXPECT_EQ(out[0], 1);
  TRgbQuad palette[256] = {};
  palette[9] = TRgbQuad{1, 1, 1, 0};
  uint8_t index = 9;
  BlendRowPaletted(out, dst24, &index, palette, 1, 127);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(RefSplit(1, 1, 127), 0);
}

// Rows longer than the runs the paletted blend expands at a time, on every path, from a whole
// rectangle's prepared table and through the row form alike.
TEST(BlendRowsTest, PalettedRowsAcrossRunBoundaries) {
  std::vector<TRgbQuad> palette(256);
  // The three colours run differently, so swapped channels or a wrong index show up; the fourth
  // byte, 99, must not reach the output.
  for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 13 + 5), 99};
  for (TMaskedPath path : AvailableMaskedPaths()) {
    ASSERT_TRUE(ForceMaskedPath(path));
    for (int n : {255, 256, 257, 511, 800}) {
      std::vector<uint8_t> a(3 * n), index(n), ref(3 * n);
      for (int i = 0; i < 3 * n; ++i) a[i] = uint8_t(i * 31 + n);
      for (int i = 0; i < n; ++i) index[i] = uint8_t(i * 17 + 3);
      // The level follows the width: 255 and 511 give 255, 256 gives 0, 257 gives 1 and 800 gives
      // 32, so both ends of the range are met.
      const int l = n % 256;
      for (int i = 0; i < 3 * n; ++i) {
        const TRgbQuad& p = palette[index[i / 3]];
        const uint8_t colour[3] = {p.blue, p.green, p.red};
        ref[i] = RefSplit(a[i], colour[i % 3], l);
      }
      // The second buffer starts as a copy of the destination because the prepared form is run in
      // place, with the same pointer for input and output.
      std::vector<uint8_t> row(3 * n), prepared = a;
      BlendRowPaletted(row.data(), a.data(), index.data(), palette.data(), n, l);
      TPalettedBlend table;
      // The table depends on the palette and the level alone, so one table serves any number of
      // rows until either changes.
      PreparePalettedBlend(&table, palette.data(), l);
      BlendRowPrepared(prepared.data(), prepared.data(), index.data(), table, n);
      EXPECT_EQ(row, ref) << SimdPathName(path) << " n=" << n;
      EXPECT_EQ(prepared, ref) << SimdPathName(path) << " n=" << n << " (in place)";
    }
  }
  ForceMaskedPath(AvailableMaskedPaths().back());
}

TEST(BlendRowsTest, MaskedBlendTable) {
  const int levels[] = {0, 1, 127, 254, 255};
  const int masks[] = {0, 1, 2, 253, 254, 255};
  for (int l : levels)
    for (int m : masks) {
      // The masked blend writes over its destination, so both pixels are made afresh for each pair
      // of level and mask.
      uint8_t dst[3] = {200, 10, 0}, src[3] = {40, 250, 255};
      uint8_t mask = uint8_t(m);
      BlendRowMasked24(dst, src, 1, &mask, l);
      EXPECT_EQ(dst[0], RefMasked(40, 200, m, l)) << "L=" << l << " m=" << m;
      EXPECT_EQ(dst[1], RefMasked(250, 10, m, l)) << "L=" << l << " m=" << m;
      EXPECT_EQ(dst[2], RefMasked(255, 0, m, l)) << "L=" << l << " m=" << m;
    }
  // L = 0: mask 1 copies, 2 blends with a = 3, 254 keeps.
  uint8_t dst[9] = {100, 100, 100, 100, 100, 100, 100, 100, 100};
  uint8_t src[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  uint8_t mask[3] = {1, 2, 254};
  BlendRowMasked24(dst, src, 3, mask, 0);
  EXPECT_EQ(dst[0], 0);
  EXPECT_EQ(dst[3], (100 * 3) >> 8);
  EXPECT_EQ(dst[6], 100);
}

TEST(BlendRowsTest, FillThroughCoverageAndMaskProduct) {
  const uint8_t cover[5] = {0, 1, 2, 253, 254};
  uint8_t dst[15];
  for (uint8_t& b : dst) b = 100;
  FillRowThroughMask(dst, cover, 5, 0x00302010u);  // B 0x30, G 0x20, R 0x10
  // Coverage works as an inverse mask, with the masked rule at level 0: 0 and 1 give the plain
  // colour, 254 keeps the pixel.
  EXPECT_EQ(dst[0], 0x30);
  EXPECT_EQ(dst[5], 0x10);
  // Coverage 2 gives a = 3, so the page has weight 3 and the colour 254: (300 + 12192) >> 8 = 48.
  EXPECT_EQ(dst[6], (100 * 3 + 0x30 * 254) >> 8);
  EXPECT_EQ(dst[9], (100 * 254 + 0x30 * 3) >> 8);
  EXPECT_EQ(dst[12], 100);
  uint8_t dm[3] = {255, 255, 100}, m[3] = {255, 0, 127};
  MultiplyMaskRow(dm, m, 3);
  // The product is dm * (m + 1) >> 8. The added 1 lets 255 leave a mask unchanged, and 100 * 128
  // >> 8 = 50.
  EXPECT_EQ(dm[0], 255);
  EXPECT_EQ(dm[1], 0);
  EXPECT_EQ(dm[2], 50);
}

}  // namespace
}  // namespace sorvin::test
