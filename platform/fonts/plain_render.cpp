/*
 * Opens the face file that MatchFaceFile picks, sets its pixel size once, and then loads and
 * renders one glyph per call, keeping nothing but the face between calls.
 */
#include "platform/fonts/plain_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/fonts/raster_font.h"

namespace sorvin::fonts {

std::unique_ptr<TPlainRender> TPlainRender::Open(std::string_view face_cp932, int32_t x_ppem,
                                                 int32_t y_ppem) {
  // Set up on the first call and shared by later ones; if FreeType fails to start, the null is
  // kept and each Open returns null.
  static FT_Library library = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  TFaceFile where = MatchFaceFile(face_cp932);
  FT_Face face = nullptr;
  if (!library || where.path.empty() || FT_New_Face(library, where.path.c_str(), where.index, &face) != 0) {
    return nullptr;
  }
  FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(x_ppem), static_cast<FT_UInt>(y_ppem));
  std::unique_ptr<TPlainRender> r(new TPlainRender());
  r->face_ = face;
  return r;
}

TPlainRender::~TPlainRender() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

// A result of 0 can mean a failed load or render as well as a glyph without ink, such as a space.
int32_t TPlainRender::RenderChar(char32_t ch) {
  FT_Face face = static_cast<FT_Face>(face_);
  if (FT_Load_Char(face, ch, FT_LOAD_TARGET_MONO) != 0) return 0;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) return 0;
  return static_cast<int32_t>(face->glyph->bitmap.width);
}

}  // namespace sorvin::fonts
