#include <gtest/gtest.h>

#include "tests/graphics/image_fixture.h"

// Fixture options name only the fields that matter.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace sorvin::test {
namespace {

using ImageCacheTest = ImageTest;

std::string Flat24(uint32_t w, uint32_t h, Px v) {
  Packed p;
  for (uint32_t i = 0; i < w * h; ++i) p.insert(p.end(), v.begin(), v.end());
  return EncodeQvt(w, h, p);
}

TEST_F(ImageCacheTest, ResolutionOrderAndMemo) {
  Put("a.png", WritePng({.width = 1, .height = 1, .samples = {1, 2, 3}}));
  Put("a.bmp", WriteBmp({.width = 1, .height = 1, .pixels = {1, 2, 3}}));
  Put("b.bmp", WriteBmp({.width = 1, .height = 1, .pixels = {1, 2, 3}}));
  Put("b.qvt", Flat24(1, 1, {1, 1, 1}));
  Put("c.qvt", Flat24(1, 1, {1, 1, 1}));
  Put("c.qv8", EncodeQv8(1, 1, {0}));
  Put("d.qv8", EncodeQv8(1, 1, {0}));
  Mount();
  SetImageCacheSize(1 << 20);
  std::string out;
  const std::pair<const char*, const char*> cases[] = {
      {"a", "a.png"}, {"b", "b.bmp"}, {"c", "c.qvt"}, {"d", "d.qv8"}, {"sub\\dir\\a.qv8", "a.png"}};
  for (auto [in, want] : cases) {
    EXPECT_EQ(ResolveImageName(in, out), 0) << in;
    EXPECT_EQ(out, want) << in;
  }
  EXPECT_EQ(ResolveImageName("none", out), -1);
  EXPECT_EQ(out, "none");
  TPage* p = LoadImageCopy("c.qvt");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(ResolveImageName("C.bmp", out), 0);  // cached: found by base name in any case
  EXPECT_EQ(out, "c.qvt");
}

TEST_F(ImageCacheTest, BudgetEvictsLeastRecentlyUsed) {
  for (const char* n : {"i1", "i2", "i3", "i4", "i5"})
    Put(std::string(n) + ".qvt", Flat24(640, 480, {1, 2, 3}));
  Mount();
  SetImageCacheSize(4194304);
  for (const char* n : {"i1.qvt", "i2.qvt", "i3.qvt", "i4.qvt"}) FreePage(LoadImageCopy(n), false);
  EXPECT_EQ(CountImageCacheEntries(), 4);
  EXPECT_EQ(GetImageCacheTotalCost(), 4 * 922228);
  TPage* shared = LoadImageShared("i1.qvt");  // a hit: moves i1 to the head
  EXPECT_EQ(shared->keep, 1);
  EXPECT_EQ(FreePage(shared, false), 1);     // the cached page stays
  FreePage(LoadImageCopy("i5.qvt"), false);  // evicts i2, the least recently used
  EXPECT_EQ(CountImageCacheEntries(), 4);
  std::string out;
  const int requests_before = GetImageCacheHitRate();
  EXPECT_EQ(requests_before, 16);  // 1 hit in 6 requests
  TPage* again = LoadImageShared("i2.qvt");
  EXPECT_EQ(again->keep, 0);  // decoded again
  FreePage(again, false);

  ResetImageCacheForTesting();
  SetImageCacheSize(0);
  FreePage(LoadImageCopy("i1.qvt"), false);
  EXPECT_EQ(CountImageCacheEntries(), 0);
  SetImageCacheSize(1000);  // smaller than one entry: evicted at once
  FreePage(LoadImageCopy("i1.qvt"), false);
  EXPECT_EQ(CountImageCacheEntries(), 0);
  FreePage(LoadImageCopy("i1.qvt"), false);
  FreePage(LoadImageCopy("i1.qvt"), false);
  EXPECT_EQ(GetImageCacheHitRate(), 0);
}

TEST_F(ImageCacheTest, HitRateAfterThreeRequestsAndOneHit) {
  Put("x.qvt", Flat24(2, 2, {1, 2, 3}));
  Put("y.qvt", Flat24(2, 2, {1, 2, 3}));
  Mount();
  SetImageCacheSize(1 << 20);
  for (const char* n : {"x.qvt", "y.qvt", "x.qvt"}) FreePage(LoadImageCopy(n), false);
  EXPECT_EQ(GetImageCacheHitRate(), 33);
}

TEST_F(ImageCacheTest, DifferenceImagesTakeTheirBasePixels) {
  const Px red{0, 0, 255}, grey{9, 9, 9};
  Packed diff = {0, 0, 255, 1, 2, 3, 0, 0, 255, 0, 0, 255};  // 4 x 1: red, colour, red, red
  Put("base.qvt", Flat24(3, 1, grey));
  Put("d1.qvt", EncodeQvt(4, 1, diff, {.base_name = "..\\..\\base.qvt"}));  // folders dropped
  Put("mid.qvt", EncodeQvt(3, 1, Packed{0, 0, 255, 5, 5, 5, 0, 0, 255}, {.base_name = "base"}));
  Put("d2.qvt", EncodeQvt(4, 1, diff, {.base_name = "mid.qvt"}));
  Put("b8.qv8", EncodeQv8(4, 1, {1, 1, 1, 1}));
  Put("d3.qvt", EncodeQvt(4, 1, diff, {.base_name = "b8.qv8"}));
  Put("cy1.qvt", EncodeQvt(1, 1, {0, 0, 255}, {.base_name = "cy2.qvt"}));
  Put("cy2.qvt", EncodeQvt(1, 1, {0, 0, 255}, {.base_name = "cy1.qvt"}));
  Put("lost.qvt", EncodeQvt(4, 1, diff, {.base_name = "gone.qvt"}));
  Mount();
  SetImageCacheSize(1 << 20);
  TPage* d1 = LoadImageCopy("d1.qvt");
  EXPECT_EQ(Get24(d1, 0, 0), grey);
  EXPECT_EQ(Get24(d1, 1, 0), (Px{1, 2, 3}));
  EXPECT_EQ(Get24(d1, 2, 0), grey);
  EXPECT_EQ(Get24(d1, 3, 0), red);  // beyond the smaller base
  TPage* d2 = LoadImageCopy("d2.qvt");
  EXPECT_EQ(Get24(d2, 0, 0), grey);
  EXPECT_EQ(Get24(d2, 2, 0), grey);                       // mid's own red completed from base first
  EXPECT_EQ(Get24(LoadImageCopy("d3.qvt"), 0, 0), red);   // an 8-bit base changes nothing
  EXPECT_EQ(Get24(LoadImageCopy("cy1.qvt"), 0, 0), red);  // a cycle ends
  boxes_.Answer(BoxAnswer::kRetry);
  TPage* lost = LoadImageCopy("lost.qvt");
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(Get24(lost, 0, 0), red);
  EXPECT_EQ(boxes_.TextsUtf8().back(), "差分元画像[gone.qvt]が存在しません");
}

// The image being completed belongs to its own chain: one that names itself (in any folder or
// case) keeps its key colour without being read again.
TEST_F(ImageCacheTest, ADifferenceImageNamingItselfIsReadOnce) {
  for (const char* base : {"self", "SELF.QVT", "sub\\self.qvt"}) {
    SCOPED_TRACE(base);
    ImageFolder folder;  // a fresh data set, cache and counters for each spelling
    folder.Put("self.qvt", EncodeQvt(2, 1, {0, 0, 255, 4, 5, 6}, {.base_name = base}));
    folder.Mount();
    SetImageCacheSize(1 << 20);
    TPage* page = LoadImageCopy("self.qvt");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Get24(page, 0, 0), (Px{0, 0, 255}));
    EXPECT_EQ(Get24(page, 1, 0), (Px{4, 5, 6}));
    FreePage(page, true);
    FreePage(LoadImageCopy("self.qvt"), true);  // the one decode is cached: a hit of two requests
    EXPECT_EQ(GetImageCacheHitRate(), 50);
  }
}

}  // namespace
}  // namespace sorvin::test
