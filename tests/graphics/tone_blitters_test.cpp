// The tone changes of the box built-ins and the blend through a lent mask, against their
// per-byte rules.
#include <gtest/gtest.h>

#include <functional>

#include "graphics/blit/blitters.h"
#include "tests/graphics/page_fixture.h"

namespace sorvin::test {
namespace {

using ToneTest = PageTest;

// Every byte value in every channel position: pixel i of the page holds 3i, 3i + 1, 3i + 2.
TPage* AllBytesPage(int w, int h) {
  TPage* p = CreatePage24(w, h, false);
  // n grows by three per pixel and each byte wraps at 256: pixel 85 holds 255, 0, 1.
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, n += 3) Set24(p, x, y, Px{uint8_t(n), uint8_t(n + 1), uint8_t(n + 2)});
  return p;
}

// The right and bottom edges are outside: {3, 1, 10, 6} covers columns 3 to 12 and rows 1 to 6.
bool Inside(const TPageRect& r, int x, int y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// The expected sepia byte for channel i, with pixels in blue, green, red order. The brightness l
// runs from 1 for black to 7 * 255 + 1 = 1786 for white and weighs light against dark in parts of
// 2048. Black gives exactly the dark colour, while white between 0 and 255 gives 1786 * 255 >> 11
// = 222.
int SepiaRule(const Px& p, int i, uint32_t dark, uint32_t light, int keep) {
  const int l = p[0] + 4 * p[1] + 2 * p[2] + 1;
  // Channel 0 takes the top byte of the colour constant, so 0x204060 gives 0x20 to the first byte
  // of a pixel.
  const int shift = 16 - 8 * i;
  const int m = ((2049 - l) * int(dark >> shift & 255) + l * int(light >> shift & 255)) >> 11;
  // The weights add up to 257, not 256. A keep of 256 therefore leaves the old byte and a keep of
  // 1 gives m, because the smaller term is lost in the division. A keep of 0 takes its own branch
  // and also gives m.
  return keep ? (keep * p[i] + m * (257 - keep)) / 256 : m;
}

struct ToneCase {
  const char* what;
  std::function<void(TPage*, const TPageRect&)> op;
  std::function<int(const Px&, int channel)> rule;  // the new byte of one channel
};

TEST_F(ToneTest, EveryByteInsideTheRectangleFollowsItsRuleAndNothingElseChanges) {
  const uint32_t dark = 0x204060, light = 0xF0C080;
  // Multiply scales by (factor + 1) / 256, so 0xFF keeps a byte, 0 clears it, and 0x80 turns 200
  // into 200 * 129 >> 8 = 100. The three channels of 0x80FF00 cover these cases in one pass.
  const ToneCase cases[] = {
      {"multiply", [](TPage* p, const TPageRect& r) { MultiplyPageRect(p, r, 0x80FF00); },
       [](const Px& p, int i) { return p[i] * (int(0x80FF00u >> (16 - 8 * i) & 255) + 1) >> 8; }},
      {"invert", [](TPage* p, const TPageRect& r) { InvertPageRect(p, r); },
       [](const Px& p, int i) { return 255 - p[i]; }},
  };
  std::vector<ToneCase> all(std::begin(cases), std::end(cases));
  // 0 and 1 give the full tone, 100 a mixture and 256 the untouched picture.
  for (int keep : {0, 1, 100, 256})
    all.push_back({"sepia", [=](TPage* p, const TPageRect& r) { SepiaPageRect(p, r, dark, light, keep); },
                   [=](const Px& p, int i) { return SepiaRule(p, i, dark, light, keep); }});
  const TPageRect r{3, 1, 10, 6};
  for (const ToneCase& c : all) {
    SCOPED_TRACE(c.what);
    // A second page with the same content supplies the old values, since the operation overwrites
    // its page in place.
    TPage* before = AllBytesPage(16, 8);
    TPage* page = AllBytesPage(16, 8);
    c.op(page, r);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 16; ++x) {
        const Px old = Get24(before, x, y);
        // Pixels outside the rectangle keep the old value as the expected one, so a write past any
        // edge fails the comparison too.
        Px want = old;
        if (Inside(r, x, y))
          for (int i = 0; i < 3; ++i) want[i] = uint8_t(c.rule(old, i));
        ASSERT_EQ(Get24(page, x, y), want) << x << "," << y;
      }
    }
    FreePage(before, true);
    FreePage(page, true);
  }
}

TEST_F(ToneTest, EightBitPages) {
  TPage* p = CoordPage8(4, 4);
  const std::vector<uint8_t> pixels = Pixels(p);
  // Neither multiply nor invert touches an 8-bit page: the indices stay, and so does the palette
  // entry probed below.
  MultiplyPageRect(p, {0, 0, 4, 4}, 0);
  InvertPageRect(p, {0, 0, 4, 4});
  EXPECT_EQ(Pixels(p), pixels);
  EXPECT_EQ(p->palette[7].blue, 7);
  // Sepia tones the whole palette, whatever the rectangle, and leaves the indices.
  SepiaPageRect(p, {0, 0, 1, 1}, 0x000000, 0xFFFFFF, 0);
  EXPECT_EQ(Pixels(p), pixels);
  for (int i : {0, 200, 255}) {
    // Palette entry i starts as blue i, green 255 - i, red 3. Entry 200 has l = 200 + 4 * 55 + 2 *
    // 3 + 1 = 427, which tones to 427 * 255 >> 11 = 53 in each channel.
    const Px old{uint8_t(i), uint8_t(255 - i), 3};
    const TRgbQuad& q = p->palette[i];
    EXPECT_EQ((Px{q.blue, q.green, q.red}),
              (Px{uint8_t(SepiaRule(old, 0, 0, 0xFFFFFF, 0)), uint8_t(SepiaRule(old, 1, 0, 0xFFFFFF, 0)),
                  uint8_t(SepiaRule(old, 2, 0, 0xFFFFFF, 0))}))
        << i;
  }
}

TEST_F(ToneTest, RectangleOutsideThePageChangesNothing) {
  TPage* p = AllBytesPage(4, 4);
  const std::vector<uint8_t> pixels = Pixels(p);
  // Both rectangles overlap the page in part: the first reaches column 4 of a page four wide, the
  // second starts at -1. They are refused whole rather than clipped to the page.
  for (const TPageRect& r : {TPageRect{3, 3, 2, 1}, TPageRect{-1, 0, 2, 2}}) {
    MultiplyPageRect(p, r, 0);
    InvertPageRect(p, r);
    SepiaPageRect(p, r, 0, 0, 0);
  }
  EXPECT_EQ(Pixels(p), pixels);
}

// A lent mask draws exactly as the same mask attached to the source, and leaves the source as
// it was; a mask of another size or depth is refused.
TEST_F(ToneTest, BlendThroughALentMaskMatchesAnAttachedOne) {
  TPage* src = CoordPage24(5, 4);
  TPage* mask = CreatePage8(5, 4, false);
  // The mask varies along both axes, so a shifted or swapped read shows. The last byte, 60 * 4 + 7
  // * 3 = 261, wraps to 5.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) mask->Row(y)[x] = uint8_t(60 * x + 7 * y);
  const TPageRect s{1, 0, 4, 4}, d{0, 1, 0, 0};
  for (int level : {0, 128}) {
    TPage* lent = FilledPage24(6, 6, Px{200, 100, 50});
    TPage* attached = FilledPage24(6, 6, Px{200, 100, 50});
    ASSERT_TRUE(MaskedBlendCopyThrough(src, mask, s, lent, d, level));
    // The lent mask must not stay attached. The second half of the loop attaches the same mask for
    // the comparison and detaches it again, so that the next level starts from a source without
    // one.
    EXPECT_EQ(src->mask, 0u);
    ASSERT_TRUE(AttachMaskPage(src, mask, false));
    MaskedBlendCopy(src, s, attached, d, level);
    AttachMaskPage(src, nullptr, false);
    EXPECT_EQ(Pixels(lent), Pixels(attached)) << level;
  }
  TPage* dst = FilledPage24(6, 6, Px{1, 2, 3});
  TPage* small = CreatePage8(4, 4, false);
  TPage* deep = CreatePage24(5, 4, false);
  // The bad masks are one column too narrow, of the wrong depth, and null. Each call has to return
  // false before it writes to dst.
  for (TPage* bad : {small, deep, static_cast<TPage*>(nullptr)})
    EXPECT_FALSE(MaskedBlendCopyThrough(src, bad, s, dst, d, 0));
  EXPECT_EQ(Pixels(dst), Pixels(FilledPage24(6, 6, Px{1, 2, 3})));
}

}  // namespace
}  // namespace sorvin::test
