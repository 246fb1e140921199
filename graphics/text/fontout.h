// Free text of the scripts: one line drawn with a style at its pen, optionally placed in a box.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "graphics/pages/page.h"
#include "graphics/text/font_style.h"

namespace sorvin {

struct TFontOutBox {
  int32_t w = 0, h = 0;
  int32_t align = 0;  // -2 right, -1 left, anything else centred
};

// Draws the text at the pen and moves pen x past it. With a box, pen x first moves to the
// alignment's place and pen y to the vertical centre; pen y is restored afterwards. Returns
// the drawn width.
int32_t FontOut(TFontStyle& style, TPage* page, std::string_view text, const std::optional<TFontOutBox>& box);

}  // namespace sorvin
