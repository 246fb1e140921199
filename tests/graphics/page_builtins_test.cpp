// The page built-ins through the dispatcher: pixels, results and the exact messages.
#include <gtest/gtest.h>

#include "tests/graphics/builtin_fixture.h"
#include "tests/graphics/page_fixture.h"

namespace sorvin::test {
namespace {

using PageBuiltinsTest = BuiltinTest;

constexpr uint32_t kPageCreate = 0x83d81f59, kPointGet = 0x4c310b4b, kSepia = 0xfd128a61,
                   kExtBoxFill = 0xfddf6c40, kRelease = 0xc50dfd06, kCopy = 0x56bbba3a, kLenX = 0xf8fd08f6;

TEST_F(PageBuiltinsTest, CreateReportsSmallSizesAndMakesThePage) {
  // A width of 0 is raised to 1 and the page is still made, so the call returns a usable handle
  // and the message shows up in LastError.
  TPage* p = FindPage(Call(kPageCreate, {0, 5}));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->width, 1);
  EXPECT_EQ(p->height, 5);
  EXPECT_NE(LastError().find("page_create : 大きさが０以下のページは作成できません"), std::string::npos);
  // A third argument of 0 asks for an 8-bit page, whose starting palette is a grey ramp: entry 200
  // has green 200.
  TPage* g = FindPage(Call(kPageCreate, {4, 4, 0}));
  ASSERT_TRUE(g && g->is8);
  EXPECT_EQ(g->palette[200].green, 200);
  EXPECT_EQ(Call(kPageCreate, {100000, 100000}), 0);  // past the cap: refused, not ended
}

TEST_F(PageBuiltinsTest, PixelsFillsAndSepia) {
  TPage* p = CreatePage24(4, 2, false);
  int32_t h = static_cast<int32_t>(p->handle);
  EXPECT_EQ(Call(kPointGet, {h, -1, 0}), -1);
  Set24(p, 1, 0, Px{0x11, 0x22, 0x33});
  // The first stored byte lands in the highest bits: 0x11, 0x22, 0x33 reads back as 0x112233.
  EXPECT_EQ(Call(kPointGet, {h, 1, 0}), 0x112233);
  TPage* p8 = CoordPage8(2, 2);
  // Pixel (1, 0) of the 8-bit page holds index 1, whose palette entry is (1, 254, 3); the result
  // is that colour, not the index, packed in the same byte order as for 24-bit.
  EXPECT_EQ(Call(kPointGet, {static_cast<int32_t>(p8->handle), 1, 0}), 1 << 16 | 254 << 8 | 3);
  // The last argument works as transparency: 0 paints almost full white, 255 leaves the black
  // pixel alone, and -5 behaves like 0. The pixel goes back to black each round so that an earlier
  // fill can't carry over.
  for (auto [t, want] : {std::pair{0, 254}, {255, 0}, {-5, 254}}) {
    Set24(p, 0, 0, Px{0, 0, 0});
    Call(kExtBoxFill, {h, 0, 0, 1, 1, 0xFFFFFF, t});
    EXPECT_NEAR(Get24(p, 0, 0)[0], want, 1) << t;
  }
  Set24(p, 2, 1, Px{255, 255, 255});
  Call(kSepia, {h, 2, 1, 1, 1, 0, 0xFFFFFF});  // c1 black, c2 white on white
  EXPECT_EQ(Get24(p, 2, 1), (Px{222, 222, 222}));
}

TEST_F(PageBuiltinsTest, MissingPagesAndReleaseRules) {
  const std::pair<uint32_t, const char*> cases[] = {
      {kLenX, "page_len_x : ページが存在しません"},
      {kRelease, "page_release : ページが存在しません"},
  };
  for (auto [id, text] : cases) {
    EXPECT_EQ(Call(id, {12345}), 0);
    EXPECT_EQ(LastError(), text);
  }
  TPage* a = CreatePage24(2, 2, false);
  TPage* b = CreatePage8(2, 2, false);
  Call(kCopy, {static_cast<int32_t>(a->handle), 0, 0, 2, 2, 999, 0, 0});
  EXPECT_EQ(LastError(), "grp_copy : 転送先ページが存在しません");
  Call(kCopy, {static_cast<int32_t>(a->handle), 0, 0, 2, 2, static_cast<int32_t>(b->handle), 0, 0});
  EXPECT_EQ(LastError(), "grp_copy : 24Bit->8Bitのコピーです");
  // The sprite holds a reference to page a, so the release below is refused and the page stays
  // findable until the sprite is destroyed.
  TSprite* shows_a = CreateSprite(a, 0, 0, 2, 2, a);
  Call(kRelease, {static_cast<int32_t>(a->handle)});
  EXPECT_EQ(
      LastError(),
      "page_release : 指定されたページはスプライトに参照されています\n先にスプライトを解放してください");
  EXPECT_NE(FindPage(a->handle), nullptr);
  DestroySprite(shows_a);
  TPage* kept = CreatePage24(1, 1, true);
  Call(kRelease, {static_cast<int32_t>(kept->handle)});
  EXPECT_NE(FindPage(kept->handle), nullptr);
  // Page a was made without the keep flag and its sprite is gone by now, so being the front buffer
  // is what makes this release leave it alive.
  SetFrontBuffer(a);
  Call(kRelease, {static_cast<int32_t>(a->handle)});
  EXPECT_NE(FindPage(a->handle), nullptr);
}

}  // namespace
}  // namespace sorvin::test
