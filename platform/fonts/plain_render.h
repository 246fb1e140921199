// Plain FreeType rendering of the same face the font layer picks, with none of the engine's
// work around it: the benchmarks' baseline.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace sorvin::fonts {

class TPlainRender {
 public:
  // Null when the face cannot be opened.
  static std::unique_ptr<TPlainRender> Open(std::string_view face_cp932, int32_t x_ppem, int32_t y_ppem);
  ~TPlainRender();
  // FT_Load_Char + FT_Render_Glyph (monochrome) of one character; returns the bitmap's width.
  int32_t RenderChar(char32_t ch);

 private:
  TPlainRender() = default;
  void* face_ = nullptr;
};

}  // namespace sorvin::fonts
