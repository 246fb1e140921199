// The font dialogs' sample: the face name and "文字サンプルです。１２３４" drawn with the engine's
// own font path at 24 pixels, black on the dialog's face colour, as an RGBA picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sorvin {

struct TFontSample {
  std::vector<uint8_t> rgba;
  int32_t width = 0, height = 0;
  uint32_t version = 0;  // a new number for every new picture
};

// The lines start at x 15 and at name_y and text_y. The character width is 10 when
// proportional faces are allowed, else 12 (the sample font of the selection).
TFontSample RenderFontSample(std::string_view face, bool proportional, int32_t name_y, int32_t text_y);

}  // namespace sorvin
