/*
 * Measures and draws lines of text with a fake font and checks the reported widths, the pixels and
 * the changed rectangles. Font mode 0 draws at final size, while mode 1 asks for a font four times
 * as large and scales the result down. The fixture starts every test in mode 1, so tests that
 * compare exact pixel edges switch to mode 0 first. The fake's log shows which font size was
 * requested and how often a font was created.
 */
#include "graphics/text/text_render.h"

#include <gtest/gtest.h>

#include "graphics/pages/page_store.h"
#include "graphics/text/fontout.h"
#include "platform/text_encoding.h"
#include "tests/graphics/page_fixture.h"
#include "tests/graphics/text/text_fixture.h"

namespace sorvin::test {
namespace {

using TextRender = TextTest;

TEST_F(TextRender, MeasureFollowsTheFactor) {
  TFontStyle s = Style();
  // At size 20 a one-byte character is 10 wide and a two-byte one 20, so mode 0 measures 10 + 20 +
  // 10 = 40.
  const std::string text = std::string("A") + Jp("あ") + "B";
  SetFontMode(0);
  TTextSize one = MeasureText(s, text, true);
  EXPECT_EQ(fake_.log.last_height, 20);
  EXPECT_EQ(fake_.log.last_width, 10);
  EXPECT_EQ(one.cx, 40);
  EXPECT_EQ(one.cy, 20);
  SetFontMode(1);
  TTextSize four = MeasureText(s, text, true);
  EXPECT_EQ(fake_.log.last_height, 80);
  EXPECT_EQ(fake_.log.last_width, 40);
  // (extent + 3) / 4, one pixel less for a one-byte character.
  EXPECT_EQ(KeptTextWidths(), (std::vector<int32_t>{9, 20, 9}));
  // "A" is 40 wide in the big font: (40 + 3) / 4 = 10, less one is 9. The two-byte character gives
  // (80 + 3) / 4 = 20, so the line is 9 + 20 + 9 = 38.
  EXPECT_EQ(four.cx, 38);
  s.size = 21;  // odd: the font is f / 2 wider
  MeasureText(s, "A", false);
  // The width is 10 * 4 plus the extra 4 / 2, which is 42.
  EXPECT_EQ(fake_.log.last_width, 42);
}

TEST_F(TextRender, FontKeptWhileFaceAndSizeStay) {
  TFontStyle s = Style();
  MeasureText(s, "A", false);
  MeasureText(s, "B", false);
  EXPECT_EQ(fake_.log.creates, 1);
  // Changing the text reuses the font, while changing the face forces a second creation.
  s.face = "Other";
  MeasureText(s, "A", false);
  EXPECT_EQ(fake_.log.creates, 2);
}

TEST_F(TextRender, PlainLineCoversItsCells) {
  SetFontMode(0);
  TPage* page = FilledPage24(60, 40, Px{0x40, 0x40, 0x40});
  TFontStyle s = Style();
  s.x = 5;
  s.y = 3;
  TPageRect out{};
  // The line is 10 + 20 = 30 wide and 20 high from (5, 3), so it fills columns 5 to 34 and rows 3
  // to 22. The probes below take the first and last of these pixels and the nearest ones outside.
  EXPECT_EQ(DrawTextLine(s, page, std::string("A") + Jp("あ"), &out, false), 30);
  EXPECT_EQ(out, (TPageRect{5, 3, 30, 20}));
  EXPECT_EQ(Get24(page, 5, 3), (Px{255, 255, 255}));
  EXPECT_EQ(Get24(page, 34, 22), (Px{255, 255, 255}));
  EXPECT_EQ(Get24(page, 35, 10), (Px{0x40, 0x40, 0x40}));
  EXPECT_EQ(Get24(page, 10, 23), (Px{0x40, 0x40, 0x40}));
  EXPECT_EQ(Get24(page, 4, 10), (Px{0x40, 0x40, 0x40}));
  ASSERT_FALSE(dirty().empty());
  EXPECT_EQ(dirty().back(), out);
  EXPECT_EQ(DrawTextLine(s, page, "", &out, false), 0);
}

TEST_F(TextRender, FourTimesLineIsFilteredFromTheBigGlyph) {
  TPage* page = FilledPage24(60, 40, Px{0, 0, 0});
  TFontStyle s = Style();
  EXPECT_EQ(DrawTextLine(s, page, Jp("あ"), nullptr, false), 20);
  // The glyph is drawn one row down, so the first output row reads one paper row of four.
  EXPECT_GT(Get24(page, 5, 0)[0], 0);
  EXPECT_LT(Get24(page, 5, 0)[0], 255);
  for (int y = 1; y < 20; ++y) EXPECT_EQ(Get24(page, 5, y), (Px{255, 255, 255})) << y;
  EXPECT_EQ(Get24(page, 20, 5), (Px{0, 0, 0}));
}

TEST_F(TextRender, OutlineSurroundsTheTextAndIsMarkedWhole) {
  SetFontMode(0);
  TPage* page = FilledPage24(60, 40, Px{0x40, 0x40, 0x40});
  TFontStyle s = Style();
  s.x = 10;
  s.y = 10;
  s.decoration = 0x01000000;  // black, one pixel all round at size 20
  TPageRect out{};
  // The returned advance leaves the outline out. The glyph fills columns 10 to 19, so the outline
  // is at 9 and 20, and columns 8 and 21 keep the page colour.
  EXPECT_EQ(DrawTextLine(s, page, "A", &out, false), 10);
  EXPECT_EQ(out, (TPageRect{10, 10, 10 + 2 + 1, 20 + 1}));
  const Px black{0, 0, 0}, white{255, 255, 255}, grey{0x40, 0x40, 0x40};
  EXPECT_EQ(Get24(page, 9, 15), black);
  EXPECT_EQ(Get24(page, 20, 15), black);
  EXPECT_EQ(Get24(page, 15, 9), black);
  EXPECT_EQ(Get24(page, 15, 30), black);
  EXPECT_EQ(Get24(page, 15, 15), white);
  EXPECT_EQ(Get24(page, 21, 15), grey);
  EXPECT_EQ(Get24(page, 8, 15), grey);
  // The marked rectangle ends at the same right and bottom edges as out but starts one pixel
  // further left and up, so that it takes in the outline there.
  EXPECT_EQ(dirty().back(), (TPageRect{9, 9, 14, 22}));
}

TEST_F(TextRender, WidthOverrideIsReportedOnceAndLineIsCutAtTheCoveragePage) {
  SetFontMode(0);
  TPage* page = FilledPage24(60, 40, Px{0, 0, 0});
  TFontStyle s = Style();
  // The next draw returns one more than the override, 99 + 1 = 100, and uses it up. The draw after
  // that reports the natural width of 10 again.
  SetTextWidthOverride(99);
  EXPECT_EQ(DrawTextLine(s, page, "A", nullptr, false), 100);
  EXPECT_EQ(DrawTextLine(s, page, "A", nullptr, false), 10);
  // 100 two-byte characters: 2000 pixels, far wider than the 640-pixel coverage page.
  std::string wide;
  for (int i = 0; i < 100; ++i) wide += Jp("あ");
  // The returned width is the full 100 * 20 even though the drawing itself is cut.
  EXPECT_EQ(DrawTextLine(s, page, wide, nullptr, false), 2000);
}

TEST_F(TextRender, FontOutBoxAlignsAndRestoresPenY) {
  SetFontMode(0);
  TPage* page = FilledPage24(300, 100, Px{0, 0, 0});
  // "AB" is 20 by 20 in a box of 200 by 40. Align -2 puts it at the right, 200 - 20 = 180, and -1
  // at the left. The other values here centre it at (200 - 20) / 2 = 90, and vertically it is
  // always at (40 - 20) / 2 = 10.
  const struct { int32_t align, drawn_x; } cases[] = {{-2, 180}, {-1, 0}, {0, 90}, {7, 90}};
  for (auto c : cases) {
    TFontStyle s = Style();
    dirty().clear();
    FontOut(s, page, "AB", TFontOutBox{200, 40, c.align});
    ASSERT_FALSE(dirty().empty());
    EXPECT_EQ(dirty().back(), (TPageRect{c.drawn_x, 10, 20, 20})) << c.align;
    // The pen's x moves on past the text, while its y goes back to the value before the call, not
    // to the drawn row 10.
    EXPECT_EQ(s.x, c.drawn_x + 20) << c.align;
    EXPECT_EQ(s.y, 0) << c.align;
  }
  TFontStyle s = Style();
  s.y = 7;
  // Without a box the text starts at the style's own pen position.
  FontOut(s, page, "AB", std::nullopt);
  EXPECT_EQ(s.x, 20);
  EXPECT_EQ(s.y, 7);
}

}  // namespace
}  // namespace sorvin::test
