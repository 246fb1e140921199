/*
 * Draws two lines of text into a one-byte-per-pixel buffer and then widens it to RGBA. The buffer
 * starts at 255 as paper and the font marks its ink with 0, which the final loop relies on to tell
 * the two apart.
 */
#include "dialogs/font_sample.h"

#include "graphics/text/font_rasterizer.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

constexpr int32_t kSampleHeight = 24;
constexpr int32_t kLeft = 15;
constexpr int32_t kWidth = 420;
constexpr uint8_t kFace = 240;  // the dialog's button-face grey

void DrawLine(IFont& font, std::string_view text, std::vector<uint8_t>& ink, int32_t height, int32_t y) {
  int32_t x = kLeft;
  for (size_t i = 0; i < text.size();) {
    const uint32_t code = sjis::CharIndexAt(text, i);
    i += sjis::CharLength(text, i);
    // The advance moves the pen and also places the glyph: at x 15 an advance of 24 draws at 27
    // and moves x to 39.
    const int32_t advance = font.Extent(code);
    // Draw centres the advance box on x.
    font.Draw(code, ink.data(), kWidth, height, kWidth, x + (advance + 1) / 2, y);
    x += advance;
    if (x >= kWidth) break;
  }
}

}  // namespace

TFontSample RenderFontSample(std::string_view face, bool proportional, int32_t name_y, int32_t text_y) {
  // Counting starts at 1, so no rendered picture shares the 0 of an empty TFontSample.
  static uint32_t versions = 0;
  TFontSample s;
  s.width = kWidth;
  s.height = text_y + kSampleHeight + 6;
  s.version = ++versions;
  std::vector<uint8_t> ink(size_t(s.width) * s.height, 255);
  // When no font can be created the lines are skipped and a plain grey picture of the same size is
  // returned.
  if (auto font = FontRasterizer().Create(face, kSampleHeight, proportional ? 10 : 12)) {
    DrawLine(*font, face, ink, s.height, name_y);
    DrawLine(*font, Jp("文字サンプルです。１２３４"), ink, s.height, text_y);
  }
  s.rgba.resize(ink.size() * 4);
  for (size_t i = 0; i < ink.size(); ++i) {
    // Anything but 0 becomes face grey, so the sample has two colours and no shades between.
    const uint8_t v = ink[i] == 0 ? 0 : kFace;
    s.rgba[i * 4] = s.rgba[i * 4 + 1] = s.rgba[i * 4 + 2] = v;
    s.rgba[i * 4 + 3] = 255;
  }
  return s;
}

}  // namespace sorvin
