// Drawing one line of text onto a page: the font at the drawing factor, the per-character
// widths, the line coverage page, the glyph cache and the decoration passes. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/pages/page.h"
#include "graphics/text/font_style.h"

namespace sorvin {

// Sizes outside 1..kMaxTextSize (and widths above it) draw and measure nothing.
constexpr int32_t kMaxTextSize = 1024;

// Font mode (font_antialias): 0 plain, 2 four times except while skipping, others four times.
void SetFontMode(int32_t mode);
int32_t GetFontMode();
// The drawing factor f of the current mode: 1 or 4.
int32_t DrawingFactor();
// Where "skipping" comes from (the VM's skip state); null: never skipping. Returns the previous.
using SkippingQuery = bool (*)();
SkippingQuery SetSkippingQuery(SkippingQuery query);

// Makes the font current for the style at factor f (kept while face, height and width stay) and
// returns the style's match flag.
int32_t SelectTextFont(const TFontStyle& style, int32_t factor);

struct TTextSize {
  int32_t cx = 0, cy = 0;
};
// Width and height of one line in the current mode; with keep the per-character widths stay
// available (KeptTextWidths).
TTextSize MeasureText(const TFontStyle& style, std::string_view text, bool keep);
const std::vector<int32_t>& KeptTextWidths();
// The message layout's width of one character: as MeasureText gives it, but without the
// narrowing of one-byte characters at four times.
int32_t LayoutCharWidth(const TFontStyle& style, uint32_t code);

// Draws one line at the style's pen with its decoration, marks what changed and returns the
// line's width; out (optional) receives the drawn rectangle. Empty text draws nothing.
int32_t DrawTextLine(const TFontStyle& style, TPage* page, std::string_view text, TPageRect* out, bool keep);
// When not 0, the next DrawTextLine reports override + 1 as the width, and clears it.
void SetTextWidthOverride(int32_t width);

// Releases the font, glyph page and coverage page (the message state reset; tests).
void ReleaseTextRenderState();

}  // namespace sorvin
