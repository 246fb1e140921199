// The platform fonts with the IPA faces installed by scripts/setup; skipped without them.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fonts/raster_font.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

// Two probes, since the faces can turn up under different file names. The tests that open a font
// call this first; the table test needs no face and runs regardless.
bool HaveIpaFaces() {
  return fonts::MatchFaceFile(Jp("ＭＳ ゴシック")).path.find("ipa") != std::string::npos ||
         fonts::MatchFaceFile("IPAGothic").path.find("japanese-gothic") != std::string::npos;
}

TEST(IpaFonts, WindowsFaceNamesLandOnTheMatchingIpaFace) {
  if (!HaveIpaFaces()) GTEST_SKIP() << "IPA faces not installed";
  // The last two rows cover the fallback: an unknown name and an empty one both open IPAGothic
  // instead of failing.
  const struct {
    const char* face;
    const char* family;
  } cases[] = {{"ＭＳ ゴシック", "IPAGothic"}, {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ 明朝", "IPAMincho"},
               {"ＭＳ Ｐ明朝", "IPAPMincho"},  {"NoSuchFace", "IPAGothic"},       {"", "IPAGothic"}};
  for (auto c : cases) {
    auto font = fonts::TRasterFont::Open(Jp(c.face), 20, 10);
    ASSERT_NE(font, nullptr) << c.face;
    EXPECT_EQ(font->family(), c.family) << c.face;
  }
}

TEST(IpaFonts, FullWidthAdvancesAreTwiceTheHalfWidthOnes) {
  if (!HaveIpaFaces()) GTEST_SKIP() << "IPA faces not installed";
  const std::string text = Jp("あいうアイウ漢字ABC");
  for (auto [height, width] : {std::pair{20, 10}, std::pair{80, 40}, std::pair{16, 8}, std::pair{24, 12}}) {
    auto font = fonts::TRasterFont::Open(Jp("ＭＳ ゴシック"), height, width);
    ASSERT_NE(font, nullptr);
    // Stepping by the character's own length keeps i on a first byte, so a trail byte is not
    // measured as a letter. At 20 x 10, "あ" must advance 20 and "A" 10.
    for (size_t i = 0; i < text.size(); i += sjis::CharLength(text, i)) {
      const int32_t expected = sjis::CharLength(text, i) == 2 ? 2 * width : width;
      EXPECT_EQ(font->Extent(sjis::CharIndexAt(text, i)), expected) << height << " at " << i;
    }
  }
}

TEST(IpaFonts, GlyphsLeaveInkInsideTheirCellOnly) {
  if (!HaveIpaFaces()) GTEST_SKIP() << "IPA faces not installed";
  auto font = fonts::TRasterFont::Open(Jp("ＭＳ ゴシック"), 20, 10);
  ASSERT_NE(font, nullptr);
  std::vector<uint8_t> bits(40 * 20, 255);
  font->Draw(sjis::CharIndexAt(Jp("漢"), 0), fonts::TGlyphTarget{bits.data(), 40, 20, 40}, 20, 0);
  // The x given to Draw is the middle of the cell, so 20 allows a 20-wide character the columns 10
  // to 29. The buffer starts at 255 and only bytes that became 0 count as ink.
  int ink = 0, outside = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      if (bits[y * 40 + x] == 0) (x >= 10 && x < 30 ? ink : outside)++;
  EXPECT_GT(ink, 40);
  EXPECT_EQ(outside, 0);
  // Drawn across the edges, nothing is written outside the picture (ASan watches).
  font->Draw(sjis::CharIndexAt(Jp("漢"), 0), fonts::TGlyphTarget{bits.data(), 40, 20, 40}, -3, -7);
  font->Draw(sjis::CharIndexAt(Jp("漢"), 0), fonts::TGlyphTarget{bits.data(), 40, 20, 40}, 39, 15);
}

TEST(IpaFonts, Cp932TableUsesTheWindowsMappings) {
  // An index keeps the lead byte in its low half and the trail byte above it, so the bytes 81 60
  // become 0x6081. A one-byte character is its own index.
  EXPECT_EQ(fonts::Cp932IndexToUnicode(0x6081), U'\uFF5E');  // 0x8160 "～"
  EXPECT_EQ(fonts::Cp932IndexToUnicode(0x8087), U'\u301D');  // 0x8780 "〝"
  EXPECT_EQ(fonts::Cp932IndexToUnicode('\\'), U'\\');
  EXPECT_EQ(fonts::Cp932IndexToUnicode(0xB1), U'\uFF71');  // half-width "ｱ"
  EXPECT_EQ(fonts::Cp932IndexToUnicode(0x3F81), 0u);       // trail byte 0x3F: no character
}

}  // namespace
}  // namespace sorvin
