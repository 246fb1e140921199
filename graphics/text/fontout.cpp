/*
 * Draws one line of text at the style's pen, or first shifts the pen to place the line in a box.
 */
#include "graphics/text/fontout.h"

#include "graphics/pages/page_clip.h"
#include "graphics/text/text_render.h"

namespace sorvin {

int32_t FontOut(TFontStyle& style, TPage* page, std::string_view text,
                const std::optional<TFontOutBox>& box) {
  if (!box) {
    int32_t w = DrawTextLine(style, page, text, nullptr, false);
    style.x = SaturateInt32(int64_t{style.x} + w);
    return w;
  }
  const int32_t saved_y = style.y;
  const int64_t width = MeasureText(style, text, false).cx;
  // A box of 100 and text of 60 give dx = 20; text wider than the box gives a negative dx and
  // starts left of it.
  int64_t dx = (int64_t{box->w} - width) / 2;
  if (box->align == -2) dx = box->w - width;
  if (box->align == -1) dx = 0;
  style.x = SaturateInt32(style.x + dx);
  style.y = SaturateInt32(style.y + (int64_t{box->h} - style.size) / 2);
  int32_t w = DrawTextLine(style, page, text, nullptr, false);
  // Pen x stays after the text, but pen y returns to its old line.
  style.x = SaturateInt32(int64_t{style.x} + w);
  style.y = saved_y;
  return w;
}

}  // namespace sorvin
