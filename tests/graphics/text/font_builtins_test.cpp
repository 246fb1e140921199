/*
 * Runs the font built-ins through the script call path and checks the pixels they leave or the
 * error text they report. A fake rasterizer draws solid boxes of known width, so a few pixels at a
 * box's edges settle position, size and colour. Pen, colour and font calls change the style on top
 * of a stack, and the output call draws with it. Stack, cache and rasterizer are global, so the
 * fixture sets them before each test and resets them after.
 */
#include "graphics/builtins/font_builtins.h"

#include <gtest/gtest.h>

#include "graphics/text/active_glyph_cache.h"
#include "graphics/text/font_rasterizer.h"
#include "graphics/text/text_render.h"
#include "host/file_layer.h"
#include "tests/graphics/builtin_fixture.h"
#include "tests/graphics/page_fixture.h"
#include "tests/graphics/text/fake_font.h"
#include "tests/support/temp_folder.h"

namespace sorvin::test {
namespace {

constexpr uint32_t kCacheLoad = 0x098399f2, kLoadFont = 0x877445ce, kPush = 0xb75c3b5f, kPop = 0x9a661709,
                   kLocate = 0x57f6310d, kColor = 0x90816c6e, kFont = 0xe186d19a, kFontOut = 0x35a89417;

class FontBuiltins : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    ASSERT_TRUE(CheckBuiltinFamily(kFontBuiltins).empty());
    ASSERT_TRUE(RegisterBuiltinFamily(kFontBuiltins));
    previous_ = SetFontRasterizer(&fake_);
    SetSaveFolder(folder_.path().string());
    SetDirtyRectSink([](TPage*, const TPageRect&) {});
    SetFontMode(0);
    Call(kPop, {});
  }
  // The cache is flushed while the save folder is still the temporary one, because a flush can
  // write a file there. Fake fonts hold a reference to the log inside fake_, so text state is
  // released before the fixture goes away.
  void TearDown() override {
    for (int i = 0; i < 4; ++i) Call(kPop, {});
    FlushGlyphCache();
    ReleaseTextRenderState();
    SetFontRasterizer(previous_);
    SetFontMode(1);
    SetSaveFolder("");
    BuiltinTest::TearDown();
  }
  FakeRasterizer fake_;
  TempFolder folder_;
  IFontRasterizer* previous_ = nullptr;
};

// Each character is 5 wide, so from pen 4 A fills columns 4 to 8 and B 9 to 13, over rows 2 to 11.
// Pixel (13, 11) is the last one painted.
TEST_F(FontBuiltins, DrawsWithTheTopStyleAtItsPen) {
  TPage* page = FilledPage24(100, 40, Px{0, 0, 0});
  Call(kLocate, {H(page), 4, 2});
  Call(kColor, {0x0000FF});
  Call(kFont, {std::string("Fake"), 10});
  EXPECT_EQ(Call(kFontOut, {std::string("AB")}), 0);
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(Get24(page, 4, 2), (Px{0, 0, 255}));  // width 10 / 2 = 5 per half-width character
  EXPECT_EQ(Get24(page, 13, 11), (Px{0, 0, 255}));
  EXPECT_EQ(Get24(page, 14, 5), (Px{0, 0, 0}));
  EXPECT_EQ(Get24(page, 8, 12), (Px{0, 0, 0}));  // size 10: one line of 10 rows
}

TEST_F(FontBuiltins, MissingPagesAreReported) {
  Call(kLocate, {12345, 0, 0});
  EXPECT_EQ(LastError(), "fontout_locate: 出力先ページが存在しません");
  errors().clear();
  TPage* page = FilledPage24(10, 10, Px{0, 0, 0});
  Call(kLocate, {H(page), 0, 0});
  // The page is looked up again when text is drawn, so one freed after locate is reported by the
  // output call.
  FreePage(page, true);
  Call(kFontOut, {std::string("A")});
  EXPECT_EQ(LastError(), "fontout: 出力先ページが存在しません");
}

TEST_F(FontBuiltins, PushAndPopKeepStylesApart) {
  TPage* page = FilledPage24(100, 40, Px{0, 0, 0});
  Call(kLocate, {H(page), 50, 0});
  Call(kPush, {});
  Call(kLocate, {H(page), 0, 0});
  Call(kFont, {std::string("Fake"), 10});
  Call(kFontOut, {std::string("A")});
  EXPECT_EQ(Get24(page, 0, 0), (Px{255, 255, 255}));
  Call(kPop, {});
  Call(kFontOut, {std::string("A")});  // the first style: pen 50, size 20, width 10
  EXPECT_EQ(Get24(page, 59, 19), (Px{255, 255, 255}));
  Call(kPop, {});
  Call(kPop, {});  // an empty stack pops nothing
  EXPECT_TRUE(errors().empty());
}

TEST_F(FontBuiltins, FontSetsMatchAgainstTheLoadedCache) {
  TPage* page = FilledPage24(100, 40, Px{0, 0, 0});
  SetFontMode(1);
  Call(kCacheLoad, {std::string("Fake"), 20, 10});
  Call(kLocate, {H(page), 0, 0});
  Call(kFont, {std::string("Fake")});
  Call(kFontOut, {std::string("A")});
  ASSERT_NE(ActiveGlyphCache(), nullptr);
  EXPECT_EQ(ActiveGlyphCache()->CachedWidth('A'), 9);
  // Size 22 differs from the loaded 20, so B is drawn without being stored and its width stays 0,
  // the value for an absent glyph.
  Call(kFont, {std::string("Fake"), 22});
  Call(kFontOut, {std::string("B")});
  EXPECT_EQ(ActiveGlyphCache()->CachedWidth('B'), 0);
}

TEST_F(FontBuiltins, LoadFontReportsMissingAndUnreadableFiles) {
  Call(kLoadFont, {std::string("no_such_font.ttf")});
  EXPECT_EQ(LastError(), "load_font: ファイル[no_such_font.ttf]が存在しません");
  errors().clear();
  // This file exists, so the call gets past the existence check and fails on the contents.
  std::string junk = folder_.Write("junk.ttf", "not a font at all");
  Call(kLoadFont, {junk});
  EXPECT_EQ(LastError(), "load_font: ファイル[" + junk + "]はフォントとして読めません");
}

}  // namespace
}  // namespace sorvin::test
