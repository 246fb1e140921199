// A text style with its pen, and the per-thread stack of them. The stack's top pointer lives in
// the script thread; this code owns the records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/handle_table.h"

namespace sorvin {

constexpr size_t kMaxFaceBytes = 31;
constexpr uint32_t kNoDecoration = 0xFFFFFFFF;

struct TFontStyle {
  std::string face;  // CP932, at most kMaxFaceBytes bytes
  int32_t line_fill = 0;
  int32_t mincho = 0;
  int32_t size = 20;   // cell height in pixels
  int32_t width = 10;  // half-width character width in pixels
  int32_t pitch = 25;  // line advance
  uint32_t colour = 0xFFFFFF;
  uint32_t decoration = kNoDecoration;  // colour in bits 0..23, mode in bits 24..30 (127 none)
  int32_t no_wait = 0;
  int32_t speed = -1;
  THandle page = 0;  // checked on every use: the page may have been freed since
  int32_t x = 0, y = 0;
  int32_t window_x = 0, window_y = 0, window_w = 640, window_h = 480;
  int32_t indent = 0;
  int32_t match = 0;  // the active glyph cache was made for this face and size
  TFontStyle* prev = nullptr;
};

// The template every new style is made from: "ＭＳ ゴシック" 20 x 10, drawing on the front buffer.
TFontStyle MakeTemplateStyle();

// Sets the face cut to kMaxFaceBytes at a character boundary and the Mincho flag with it.
void SetStyleFace(TFontStyle& style, std::string_view face);
// "明朝" found as a character, not as bytes that may straddle two characters.
bool FaceIsMincho(std::string_view face);

// The stack: `top` is the thread's top pointer.
TFontStyle* PushTemplateStyle(TFontStyle*& top);
void PopFontStyle(TFontStyle*& top);
void FreeFontStyles(TFontStyle*& top);
// The top style, pushing one from the template when the stack is empty.
TFontStyle& TopFontStyle(TFontStyle*& top);

}  // namespace sorvin
