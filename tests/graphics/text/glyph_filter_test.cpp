/*
 * Checks two calculations behind text drawing: the reduction of a 4 x 4 block of samples to one
 * grey value, and the plan of offset passes that draws shadows and outlines. The filter tests set
 * samples by hand, with 0 as ink and 255 as paper, and compare the exact truncated result. The
 * decoration tests build the expected passes from the step sizes and compare whole lists, so the
 * order of passes counts as well as their offsets and colours.
 */
#include <gtest/gtest.h>

#include "graphics/text/decoration.h"
#include "graphics/text/glyph_page.h"

namespace sorvin {
namespace {

struct FilterCase {
  const char* what;
  std::vector<std::pair<int, int>> ink;  // samples of the 4 x 4 block set to 0
  int expected;
};

// The four centre samples count twice, which makes 16 + 4 = 20 weights. One ink sample in the
// centre removes 2 of them, 255 * 18 / 20 = 229; one in a corner removes 1, giving 242; all four
// centre samples remove 8, giving 153.
TEST(GlyphFilter, BlockSumPlusCentreOverTwenty) {
  std::vector<std::pair<int, int>> all;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) all.push_back({x, y});
  const FilterCase cases[] = {
      {"all paper", {}, 255},
      {"all ink", all, 0},
      {"one centre sample", {{1, 1}}, 255 * 18 / 20},  // 229: 255 - 255 * 2 / 20, truncated
      {"one corner sample", {{0, 0}}, 255 * 19 / 20},
      {"four centre samples", {{1, 1}, {2, 1}, {1, 2}, {2, 2}}, 255 * 12 / 20},
  };
  for (const FilterCase& c : cases) {
    TGlyphPage g;
    g.Resize(12, 8);
    for (auto [x, y] : c.ink) g.bits[(4 + y) * 12 + 4 + x] = 0;  // block at column 4, rows 4..7
    // Starting from 1 shows up an output that was not written. The second value covers columns 8
    // to 11, which hold no ink, so ink from the first block must not leak into it.
    uint8_t out[2] = {1, 1};
    FilterGlyphRow(g, 4, 1, 2, out);
    EXPECT_EQ(out[0], c.expected) << c.what;
    EXPECT_EQ(out[1], 255) << c.what;
  }
}

TEST(GlyphFilter, ColumnsAndRowsOutsideThePageArePaper) {
  TGlyphPage g;
  g.Resize(4, 4);
  g.Clear();
  std::fill(g.bits.begin(), g.bits.end(), uint8_t{0});
  uint8_t out[3];
  FilterGlyphRow(g, -4, 0, 3, out);  // blocks at -4, 0 and 4: only the middle one is on the page
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 255);
  FilterGlyphRow(g, 0, 1, 1, out);  // rows 4..7 lie below the page
  EXPECT_EQ(out[0], 255);
  // The block covers columns 2 to 5, and only 2 and 3 are on the page. That is 8 + 2 = 10 ink
  // weights, and 255 * 10 / 20 truncates to 127.
  FilterGlyphRow(g, 2, 0, 1, out);  // half on the page: 8 ink samples, 2 of them centre
  EXPECT_EQ(out[0], (255 * 10) / 20);
  // Copying takes one sample per output without filtering: columns 2 and 3 are ink, column 4 is
  // off the page.
  CopyGlyphRow(g, 2, 0, 3, out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 255);
}

TEST(Decoration, StepsFollowTheSize) {
  // Neither step falls below 1, even for size 0, so a decoration always moves at least one pixel.
  const struct { int32_t size, b, s; } cases[] = {{8, 1, 1}, {20, 1, 2}, {36, 2, 4}, {0, 1, 1}};
  for (auto c : cases) {
    EXPECT_EQ(DecorationStepB(c.size), c.b) << c.size;
    EXPECT_EQ(DecorationStepS(c.size), c.s) << c.size;
  }
}

// The eight neighbours at distance b, diagonals first, then the sides.
std::vector<TDecorationPass> Outline(int32_t b, uint32_t c) {
  return {{b, b, c}, {-b, b, c}, {b, -b, c}, {-b, -b, c}, {b, 0, c}, {-b, 0, c}, {0, -b, c}, {0, b, c}};
}

TEST(Decoration, PassesAndGrowthPerMode) {
  const uint32_t c = 0x123456;
  for (int32_t size : {8, 20, 36}) {
    const int32_t b = DecorationStepB(size), s = DecorationStepS(size);
    // The top byte of the word selects the mode and the low 24 bits are the colour.
    auto plan = [&](uint32_t mode) { return PlanDecoration(mode << 24 | c, 0xABCDEF, size, {}); };
    TDecorationPlan p0 = plan(0);
    EXPECT_EQ(p0.passes, (std::vector<TDecorationPass>{{s, b, c}}));
    EXPECT_EQ(p0.grow_w, s + 1);
    EXPECT_EQ(p0.grow_h, b);
    TDecorationPlan p1 = plan(1);
    EXPECT_EQ(p1.passes, Outline(b, c));
    EXPECT_EQ(p1.grow_w, s + 1);
    EXPECT_EQ(p1.grow_h, b);
    std::vector<TDecorationPass> two = Outline(b, c);
    two.push_back({2 * b, 2 * b, c});
    two.push_back({2 * b, b, c});
    TDecorationPlan p2 = plan(2);
    EXPECT_EQ(p2.passes, two);
    // Growth is the extra room a decorated character needs. At size 36, b is 2 and s is 4, so mode
    // 0 grows by 5 x 2 and mode 2 by 9 x 4.
    EXPECT_EQ(p2.grow_w, 2 * s + 1);
    EXPECT_EQ(p2.grow_h, 2 * b);
    // The lightened shadow comes first so that the outline is painted over it. Here 0x123456 |
    // 0x808080 gives 0x92B4D6.
    std::vector<TDecorationPass> three = {{2 * b, 2 * b, c | 0x808080}, {2 * b, b, c | 0x808080}};
    for (auto& p : Outline(b, c)) three.push_back(p);
    EXPECT_EQ(plan(3).passes, three);
    // With no option set mode 4 draws nothing extra, yet the width still grows.
    EXPECT_TRUE(plan(4).passes.empty());  // no user option set
    EXPECT_EQ(plan(4).grow_w, 2 * s + 1);
    // A word of all ones means no decoration at all: no passes and no growth.
    TDecorationPlan none = PlanDecoration(0xFFFFFFFF, 0, size, {});
    EXPECT_TRUE(none.passes.empty());
    EXPECT_EQ(none.grow_w, 0);
    EXPECT_EQ(none.grow_h, 0);
    EXPECT_TRUE(plan(5).passes.empty());
  }
}

TEST(Decoration, ModeFourFollowsTheUserOptions) {
  const uint32_t c = 0x000010, text = 0x00FF00;
  const int32_t b = 2;  // size 36
  TDecorationPlan all = PlanDecoration(0x04000000 | c, text, 36, {true, true, true});
  // The last pass repeats the text one pixel to the right. The outline's right-hand and
  // straight-down offsets therefore use 3 instead of 2, and the shadow moves right by 5 instead of
  // 4; the left side keeps 2.
  const int32_t p = b + 1;
  std::vector<TDecorationPass> want = {{p + b, 2 * b, c | 0x505050},
                                       {p + b, 2 * b, c | 0x505050},
                                       {p, b, c},
                                       {-b, b, c},
                                       {p, -b, c},
                                       {-b, -b, c},
                                       {p, 0, c},
                                       {-b, 0, c},
                                       {0, -b, c},
                                       {0, p, c},
                                       {1, 0, text}};
  EXPECT_EQ(all.passes, want);
  TDecorationPlan shadow = PlanDecoration(0x04000000 | c, text, 36, {false, true, false});
  EXPECT_EQ(shadow.passes,
            (std::vector<TDecorationPass>{{2 * b, 2 * b, c | 0x505050}, {2 * b, 2 * b, c | 0x505050}}));
}

TEST(Decoration, BlackOutlineWordGivesEightOnePixelPasses) {
  EXPECT_EQ(PlanDecoration(0x01000000, 0xFFFFFF, 20, {}).passes, Outline(1, 0));
}

}  // namespace
}  // namespace sorvin
