/*
 * Runs the rectangle blitters on tiny pages whose pixels are known in advance and compares the
 * bytes left behind. Pages are either flat or hold their own coordinates, so a moved pixel tells
 * where it came from. The cases pair 8-bit and 24-bit pages, including pairs that must leave the
 * destination alone, and cover clipping, overlap inside one page and the update of attached masks.
 * Changed rectangles reach a list through a dirty-rectangle sink, which is set anew before each
 * test.
 */
#include "graphics/blit/blitters.h"

#include <vector>

#include "tests/graphics/page_fixture.h"

namespace sorvin::test {
namespace {

// The sink is a plain function with no room for a context argument, so the rectangles it receives
// are gathered in a global list.
std::vector<TPageRect> g_marked;
void RecordDirty(TPage*, const TPageRect& r) { g_marked.push_back(r); }

class BlittersTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // Marks from an earlier test would spoil the counts, so the list is emptied before the sink is
    // set.
    g_marked.clear();
    SetDirtyRectSink(RecordDirty);
  }
};

TEST_F(BlittersTest, FillsClipAndMarkOnlyWhatChanged) {
  TPage* p = CreatePage24(6, 4, false);
  TPageRect r{-2, 2, 4, 10};
  FillPageRect(p, &r, 0x00112233u);
  // The fill writes the clipped rectangle back to the caller: columns -2 to 1 become 0 and 1, and
  // ten rows from 2 are cut to the two that a height of 4 leaves.
  EXPECT_EQ(r, (TPageRect{0, 2, 2, 2}));
  ASSERT_EQ(g_marked.size(), 1u);
  EXPECT_EQ(g_marked[0], r);
  EXPECT_EQ(Get24(p, 1, 3), (Px{0x11, 0x22, 0x33}));  // colour 0x00BBGGRR to bytes B, G, R
  EXPECT_EQ(Get24(p, 2, 3), (Px{0, 0, 0}));
  EXPECT_EQ(Get24(p, 1, 1), (Px{0, 0, 0}));
  // This starts exactly at the right edge, x = 6 on a width of 6, so nothing is left after
  // clipping and no mark is added.
  TPageRect outside{6, 0, 5, 5};
  FillPageRect(p, &outside, 0xFFFFFFu);
  EXPECT_EQ(g_marked.size(), 1u);
  TPage* p8 = CreatePage8(5, 2, false);
  TPageRect all{0, 0, 5, 2};
  FillPageRect(p8, &all, 0x1234AB);
  // On an 8-bit page the low byte of the colour is used as the pixel value.
  EXPECT_EQ(p8->Row(1)[4], 0xAB);
}

TEST_F(BlittersTest, BlendFillWeights) {
  TPage* p = FilledPage24(2, 1, Px{100, 100, 100});
  TPageRect r{0, 0, 1, 1};
  // The page is weighted by b and the colour by 257 - b. At 256 blue gives (100 * 256 + 255) >> 8
  // = 100, so the remaining share of the colour is lost in the shift.
  BlendFillPageRect(p, &r, 0x00FF0000u, 256);
  EXPECT_EQ(Get24(p, 0, 0), (Px{100, 100, 100}));  // b = 256 leaves the page
  BlendFillPageRect(p, &r, 0x00FF0000u, 1);
  EXPECT_EQ(Get24(p, 0, 0), (Px{255, 0, 0}));  // b = 1 gives the colour
  r = {1, 0, 1, 1};
  // Blue is 200 here: (100 * 129 + 200 * 128) >> 8 = 150, and the other two channels give 12900 >>
  // 8 = 50.
  BlendFillPageRect(p, &r, 0x00C80000u, 129);
  EXPECT_EQ(Get24(p, 1, 0), (Px{uint8_t((100 * 129 + 200 * 128) >> 8), uint8_t((100 * 129) >> 8),
                                uint8_t((100 * 129) >> 8)}));
  TPage* p8 = FilledPage8(1, 1, 10);
  r = {0, 0, 1, 1};
  BlendFillPageRect(p8, &r, 0xFFFFFFF0u, 2);  // a huge colour value stays defined
  // The whole colour value enters the product, not its low byte. Unsigned arithmetic wraps in a
  // defined way, and the result is 0xF0.
  EXPECT_EQ(p8->Row(0)[0], uint8_t((10u * 2 + 0xFFFFFFF0u * 255u) >> 8));
  // Four calls give four marks, so the one with b = 256 marks its rectangle although no byte
  // changed.
  EXPECT_EQ(g_marked.size(), 4u);
}

TEST_F(BlittersTest, CopyDepthPairs) {
  TPage* s8 = CoordPage8(4, 3);
  TPage* s24 = CoordPage24(4, 3);
  TPage* d24 = CreatePage24(4, 3, false);
  TPage* d8 = FilledPage8(4, 3, 77);
  CopyPageRect(s8, {1, 1, 2, 2}, d24, {0, 0, 2, 2});
  // Target (1, 1) comes from source (2, 2), whose index is 2 + 2 * 16 = 34; the test palette turns
  // index i into i, 255 - i, 3.
  EXPECT_EQ(Get24(d24, 1, 1), (Px{uint8_t(2 + 32), uint8_t(255 - 34), 3}));  // through the palette
  CopyPageRect(s24, {0, 0, 4, 3}, d8, {0, 0, 4, 3});
  EXPECT_EQ(Pixels(d8), std::vector<uint8_t>(12, 77));  // 24 -> 8 does nothing
  CopyPageRect24(s8, {0, 0, 2, 2}, d24, {0, 0, 2, 2});
  // These are still the bytes of index 17, source (1, 1) of the first copy. A copy from (0, 0)
  // would have left index 0 here.
  EXPECT_EQ(Get24(d24, 0, 0), (Px{17, 238, 3}));  // untouched by the 24-only copy
  CopyPageRect(s8, {0, 0, 4, 3}, d8, {0, 0, 4, 3});
  // Between two 8-bit pages the index itself is copied, with no palette step.
  EXPECT_EQ(d8->Row(2)[3], 3 + 32);
  // Rectangles outside a page are refused rather than overrun.
  std::vector<uint8_t> before = Pixels(d24);
  // Fills clip their rectangle, but this copy is dropped whole: 1 + 4 passes the width of 4. The
  // next one is dropped for its negative source x.
  CopyPageRect(s24, {0, 0, 4, 3}, d24, {1, 0, 4, 3});
  CopyPageRect(s24, {-1, 0, 2, 2}, d24, {0, 0, 2, 2});
  EXPECT_EQ(Pixels(d24), before);
}

TEST_F(BlittersTest, OverlappingCopiesInsideOnePage) {
  TPage* p = CoordPage24(5, 4);
  CopyPageRect(p, {0, 0, 5, 3}, p, {0, 1, 5, 3});  // one row down: bottom to top
  // Copying from the top would overwrite row 1 before it is read, and row 0 would then repeat down
  // the page.
  for (int y = 1; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Get24(p, x, y), (Px{uint8_t(x), uint8_t(y - 1), 7}));
  TPage* q = CoordPage24(5, 2);
  CopyPageRect(q, {0, 0, 4, 2}, q, {1, 0, 4, 2});  // same rows, right by one
  // A plain left-to-right copy would spread column 0 over the row; x - 1 shows that the old pixels
  // were read.
  for (int x = 1; x < 5; ++x) EXPECT_EQ(Get24(q, x, 1), (Px{uint8_t(x - 1), 1, 7}));
  TPage* b = CoordPage24(5, 1);
  BlendCopy(b, {0, 0, 4, 1}, b, {1, 0, 4, 1}, 0);  // an in-place blend must not read its own output
  for (int x = 1; x < 5; ++x) EXPECT_EQ(Get24(b, x, 0), (Px{uint8_t(x - 1), 0, 7}));
  TPage* u = CoordPage24(3, 4);
  CopyPageRect(u, {0, 1, 3, 3}, u, {0, 0, 3, 3});  // one row up: top to bottom
  for (int y = 0; y < 3; ++y) EXPECT_EQ(Get24(u, 2, y), (Px{2, uint8_t(y + 1), 7}));
}

TEST_F(BlittersTest, SwapExchangesEqualDepthsOnly) {
  TPage* a = CoordPage24(3, 2, 1);
  TPage* b = CoordPage24(3, 2, 2);
  SwapPageRect(a, {0, 0, 2, 2}, b, {1, 0, 2, 2});
  // The third byte names the page a pixel came from, so a 2 in page a and a 1 in page b prove that
  // both directions took place.
  EXPECT_EQ(Get24(a, 0, 1), (Px{1, 1, 2}));
  EXPECT_EQ(Get24(b, 1, 1), (Px{0, 1, 1}));
  EXPECT_EQ(Get24(a, 2, 0), (Px{2, 0, 1}));
  TPage* c8 = CoordPage8(3, 2);
  std::vector<uint8_t> before = Pixels(c8);
  SwapPageRect(a, {0, 0, 2, 2}, c8, {0, 0, 2, 2});
  // With unequal depths no byte moves, since one pixel takes three bytes on one side and one on
  // the other.
  EXPECT_EQ(Pixels(c8), before);
}

TEST_F(BlittersTest, BlendCopyLevelsAndStrides) {
  TPage* s = CoordPage24(3, 2);
  TPage* d = FilledPage24(3, 2, Px{200, 200, 200});
  BlendCopy(s, {0, 0, 3, 2}, d, {0, 0, 3, 2}, 255);
  EXPECT_EQ(Get24(d, 2, 1), (Px{200, 200, 200}));
  BlendCopy(s, {0, 0, 3, 2}, d, {0, 0, 3, 2}, 0);
  // At level 0 the destination adds at most 255 >> 8 = 0, so the result equals the source exactly.
  EXPECT_EQ(Pixels(d), Pixels(s));
  // Width 100 8-bit rows (stride 100) onto 24-bit rows (stride 300), in both row orders.
  TPage* s8 = CreatePage8(100, 6, false);
  // Rows start 40 apart and the column adds at most 6, so no two rows share a value; the highest,
  // 206, still fits a byte.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 100; ++x) s8->Row(y)[x] = uint8_t(y * 40 + x % 7);
  for (TPageRect dr : {TPageRect{0, 0, 100, 5}, TPageRect{0, 1, 100, 5}}) {
    // Source and destination start one row apart, first with the source lower and then with it
    // higher, which brings out both row orders. Each side must step by its own stride.
    TPageRect sr{0, dr.y == 0 ? 1 : 0, 100, 5};
    TPage* d24 = CreatePage24(100, 6, false);
    BlendCopy(s8, sr, d24, dr, 0);
    // Byte 0 is compared because the test palette gives blue the value of the index. Steps of 33
    // end on column 99, the last one.
    for (int r = 0; r < 5; ++r)
      for (int x = 0; x < 100; x += 33) ASSERT_EQ(Get24(d24, x, dr.y + r)[0], s8->Row(sr.y + r)[x]) << r;
  }
  TPage* d8 = FilledPage8(3, 2, 5);
  BlendCopy(CoordPage8(3, 2), {0, 0, 3, 2}, d8, {0, 0, 3, 2}, 0);
  EXPECT_EQ(Pixels(d8), std::vector<uint8_t>(6, 5));  // an 8-bit destination does nothing
}

TEST_F(BlittersTest, MaskedBlendThroughSourceMask) {
  TPage* s = FilledPage24(3, 1, Px{0, 0, 0});
  TPage* sm = CreatePage8(3, 1, false);
  sm->Row(0)[0] = 1, sm->Row(0)[1] = 2, sm->Row(0)[2] = 254;
  ASSERT_TRUE(AttachMaskPage(s, sm, false));
  TPage* d = FilledPage24(3, 1, Px{100, 100, 100});
  TPage* dm = FilledPage8(3, 1, 200);
  ASSERT_TRUE(AttachMaskPage(d, dm, false));
  MaskedBlendCopy(s, {0, 0, 3, 1}, d, {0, 0, 3, 1}, 0);
  // At level 0 the masks 1, 2 and 254 give the weights 2, 3 and 255: copy, blend and keep.
  EXPECT_EQ(Get24(d, 0, 0), (Px{0, 0, 0}));
  EXPECT_EQ(Get24(d, 1, 0)[0], (100 * 3) >> 8);
  EXPECT_EQ(Get24(d, 2, 0)[0], 100);
  // The destination mask is multiplied by the source mask plus one: 200 * 2 >> 8 = 1 for mask 1,
  // and 200 * 255 >> 8 = 199 for mask 254.
  EXPECT_EQ(dm->Row(0)[0], (200 * 2) >> 8);
  EXPECT_EQ(dm->Row(0)[2], (200 * 255) >> 8);
  // L = 255 leaves the colours but still multiplies the destination mask.
  std::vector<uint8_t> colours = Pixels(d);
  MaskedBlendCopy(s, {0, 0, 3, 1}, d, {0, 0, 3, 1}, 255);
  EXPECT_EQ(Pixels(d), colours);
  // The second pass works on the 199 left by the first: 199 * 255 >> 8 = 198. Repeating a blend
  // that shows no change therefore still alters the mask.
  EXPECT_EQ(dm->Row(0)[2], (((200 * 255) >> 8) * 255) >> 8);
}

TEST_F(BlittersTest, MaskedBlendRefusesOrFallsBack) {
  // No source mask: a level blend instead of a null read.
  TPage* s = FilledPage24(2, 1, Px{0, 0, 0});
  TPage* d = FilledPage24(2, 1, Px{100, 100, 100});
  MaskedBlendCopy(s, {0, 0, 2, 1}, d, {0, 0, 2, 1}, 0);
  EXPECT_EQ(Get24(d, 1, 0), (Px{0, 0, 0}));
  // An 8-bit destination would take three bytes a pixel into one-byte rows: refused.
  TPage* s8 = CoordPage8(4, 2);
  ASSERT_TRUE(AttachMaskPage(s8, CreatePage8(4, 2, false), false));
  TPage* d8 = FilledPage8(4, 2, 9);
  MaskedBlendCopy(s8, {0, 0, 4, 2}, d8, {0, 0, 4, 2}, 0);
  EXPECT_EQ(Pixels(d8), std::vector<uint8_t>(8, 9));
  TPage* d24 = CreatePage24(4, 2, false);
  MaskedBlendCopy(s8, {0, 0, 4, 2}, d24, {0, 0, 4, 2}, 0);  // 8 -> 24 through the palette
  // The source mask is zero, so the weight is 1 and the colour of index 19 is copied in full.
  EXPECT_EQ(Get24(d24, 3, 1), (Px{uint8_t(3 + 16), uint8_t(255 - 19), 3}));
}

TEST_F(BlittersTest, AddCopyLevels) {
  struct {
    int level;
    uint8_t expect;
  } cases[] = {
      {0, 100 + 254 > 255 ? 255 : 0}, {255, 100}, {-40, 255}, {200, uint8_t(100 + ((255 * 55) >> 8))}};
  for (auto c : cases) {
    TPage* s = FilledPage24(1, 1, Px{255, 255, 255});
    TPage* d = FilledPage24(1, 1, Px{100, 100, 100});
    AddCopy(s, {0, 0, 1, 1}, d, {0, 0, 1, 1}, c.level);
    EXPECT_EQ(Get24(d, 0, 0)[1], c.expect) << c.level;
  }
  TPage* s = FilledPage24(1, 1, Px{255, 255, 255});
  // A black destination is needed to see the amount added at level 0, because the sum over 100 is
  // cut off at 255.
  TPage* d = CreatePage24(1, 1, false);
  AddCopy(s, {0, 0, 1, 1}, d, {0, 0, 1, 1}, 0);
  EXPECT_EQ(Get24(d, 0, 0)[0], 254);  // a source byte of 255 adds 254
  TPage* d0 = CreatePage24(4, 1, false);
  AddCopy(CoordPage8(4, 1), {0, 0, 4, 1}, d0, {0, 0, 4, 1}, 0);  // 8-bit source refused
  EXPECT_EQ(Pixels(d0), std::vector<uint8_t>(12, 0));
}

TEST_F(BlittersTest, FillThroughCoverageUpdatesDestinationMask) {
  TPage* cover = CreatePage8(2, 1, false);
  cover->Row(0)[0] = 0, cover->Row(0)[1] = 255;
  TPage* d = FilledPage24(2, 1, Px{9, 9, 9});
  TPage* dm = FilledPage8(2, 1, 255);
  ASSERT_TRUE(AttachMaskPage(d, dm, false));
  // Coverage 0 takes the colour and 255 keeps the pixel, so the coverage page reads like a mask
  // and not like an opacity.
  FillThroughMask(cover, {0, 0, 2, 1}, d, {0, 0, 2, 1}, 0x00010203u);
  EXPECT_EQ(Get24(d, 0, 0), (Px{1, 2, 3}));
  EXPECT_EQ(Get24(d, 1, 0), (Px{9, 9, 9}));
  // The mask follows the same product: 255 * 1 >> 8 = 0 where the colour was drawn, and 255 * 256
  // >> 8 = 255 where it was not.
  EXPECT_EQ(dm->Row(0)[0], 0);
  EXPECT_EQ(dm->Row(0)[1], 255);
}

TEST_F(BlittersTest, PlaneProductsAndTables) {
  TPage* s = CreatePage8(3, 1, false);
  s->Row(0)[0] = 0, s->Row(0)[1] = 127, s->Row(0)[2] = 255;
  TPage* d = FilledPage8(3, 1, 200);
  MulCopy8(s, {0, 0, 3, 1}, d, {0, 0, 3, 1});
  // The source acts as a factor of (s + 1) / 256, so 0 clears, 127 halves 200 to 100 and 255
  // leaves it.
  EXPECT_EQ(Pixels(d), (std::vector<uint8_t>{200 >> 8, (200 * 128) >> 8, 200}));
  TPage* e = FilledPage8(3, 1, 200);
  RevMulCopy8(s, {0, 0, 3, 1}, e, {0, 0, 3, 1});
  // This multiplies the distance to 255 instead: 200 is 55 away. Source 0 keeps 200, 127 gives 255
  // - 27 = 228, and 255 gives 255.
  EXPECT_EQ(Pixels(e),
            (std::vector<uint8_t>{uint8_t(255 - ((55 * 256) >> 8)), uint8_t(255 - ((55 * 129) >> 8)),
                                  uint8_t(255 - ((55 * 1) >> 8))}));
  TPage* d24 = CreatePage24(3, 1, false);
  MulCopy8(s, {0, 0, 3, 1}, d24, {0, 0, 3, 1});
  // Both plane products work on 8-bit pages; a 24-bit destination stays as it was.
  EXPECT_EQ(Pixels(d24), std::vector<uint8_t>(9, 0));

  uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = uint8_t(255 - i);
  TPage* big = FilledPage8(5, 2, 1);
  MapPage8ThroughTable(s, big, table);  // over the common 3 x 1 only
  // The table inverts, so 0, 127 and 255 become 255, 128 and 0. Pixels past the shared width and
  // the second row keep their 1.
  EXPECT_EQ(Pixels(big), (std::vector<uint8_t>{255, 128, 0, 1, 1, 1, 1, 1, 1, 1}));
  TPage* mapped = MakeMappedPage8(s, table);
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(mapped->keep, 0);
  EXPECT_EQ(Pixels(mapped), (std::vector<uint8_t>{255, 128, 0}));
  // A 24-bit source has no single byte to look up, so no page is made and the caller has to expect
  // null.
  EXPECT_EQ(MakeMappedPage8(d24, table), nullptr);
}

}  // namespace
}  // namespace sorvin::test
