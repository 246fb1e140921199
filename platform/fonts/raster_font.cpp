// FreeType half of the font layer: one face per font, sized the way the GDI font call sizes a
// font, glyphs loaded hinted and rendered 1-bit as the non-antialiased GDI quality draws them.
#include "platform/fonts/raster_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/fonts/font_internal.h"

namespace sorvin::fonts {

namespace {

// Bounds the height and width a caller may ask for; the horizontal em size may reach twice this.
constexpr int32_t kMaxPixelSize = 4096;

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return library;
}

}  // namespace

// Owns the FreeType face, which carries the pixel size set in Open and a single glyph slot that
// each load overwrites. Cached extents are valid only because that size never changes afterwards.
struct TRasterFont::Impl {
  FT_Face face = nullptr;
  std::string file;
  std::string family;
  int32_t ascent = 0;
  std::unordered_map<uint32_t, int32_t> extents;

  ~Impl() {
    if (face) FT_Done_Face(face);
  }
  // A code the face has no glyph for gives index 0, the face's missing-glyph shape, so it still
  // has an extent and can be drawn.
  FT_UInt GlyphOf(uint32_t code) const { return FT_Get_Char_Index(face, Cp932IndexToUnicode(code)); }
};

TRasterFont::TRasterFont(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
TRasterFont::~TRasterFont() = default;

std::unique_ptr<TRasterFont> TRasterFont::Open(std::string_view face_cp932, int32_t height, int32_t width) {
  if (height < 1 || height > kMaxPixelSize || !Library()) return nullptr;
  width = std::clamp(width, 0, kMaxPixelSize);
  TFaceFile where = MatchFaceFile(face_cp932);
  if (where.path.empty()) return nullptr;
  auto impl = std::make_unique<Impl>();
  if (FT_New_Face(Library(), where.path.c_str(), where.index, &impl->face) != 0) {
    // Makes sure the Impl destructor does not release a face that was never opened.
    impl->face = nullptr;
    return nullptr;
  }
  FT_Face face = impl->face;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return nullptr;
  impl->file = where.path;
  impl->family = face->family_name ? face->family_name : "";
  // GDI's width is the average character width, so the em is scaled by upem / xAvgCharWidth
  // (twice the width on the IPA faces: full-width glyphs advance 2 x width).
  int64_t x_ppem = height;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (width > 0 && os2 && os2->xAvgCharWidth > 0) {
    // Half the divisor is added to round to nearest. With width 8, 2048 units per em and an
    // average of 1024, (16384 + 512) / 1024 gives 16 pixels per em.
    x_ppem = (int64_t{width} * face->units_per_EM + os2->xAvgCharWidth / 2) / os2->xAvgCharWidth;
  }
  x_ppem = std::clamp<int64_t>(x_ppem, 1, 2 * kMaxPixelSize);
  if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(x_ppem), static_cast<FT_UInt>(height)) != 0)
    return nullptr;
  // The cell is the em, as on the MS faces: the ascent takes the face's share of it.
  int32_t asc = face->ascender, desc = face->descender;
  // The descender is normally negative, so asc - desc is the full height. For height 16, ascender
  // 880 and descender -120, 16 * 880 / 1000 = 14.08 gives 14. A face without usable metrics gets
  // seven eighths.
  impl->ascent = asc - desc > 0
                     ? static_cast<int32_t>(std::lround(static_cast<double>(height) * asc / (asc - desc)))
                     : height * 7 / 8;
  return std::unique_ptr<TRasterFont>(new TRasterFont(std::move(impl)));
}

int32_t TRasterFont::Extent(uint32_t code) {
  auto it = impl_->extents.find(code);
  if (it != impl_->extents.end()) return it->second;
  int32_t cx = 0;
  if (FT_Load_Glyph(impl_->face, impl_->GlyphOf(code), FT_LOAD_TARGET_MONO) == 0) {
    // The advance is in 1/64 pixel, and adding 32 rounds it: 544 (8.5 pixels) becomes 576 >> 6 =
    // 9.
    cx = static_cast<int32_t>((impl_->face->glyph->advance.x + 32) >> 6);
  }
  // A failed load is cached as 0 too, so it is not tried again.
  impl_->extents.emplace(code, cx);
  return cx;
}

void TRasterFont::Draw(uint32_t code, const TGlyphTarget& target, int32_t x, int32_t y) {
  // Must come before the load below: on a cache miss Extent loads a glyph into the same slot and
  // would replace the rendered bitmap.
  int32_t advance = Extent(code);
  FT_Face face = impl_->face;
  if (FT_Load_Glyph(face, impl_->GlyphOf(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return;
  const FT_Bitmap& bm = face->glyph->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_MONO || !bm.buffer) return;
  // With x 100, an advance of 15 or 16 puts the origin at 92; bitmap_left then shifts to the first
  // ink column. The 64-bit arithmetic keeps extreme positions from overflowing before they are
  // clipped.
  const int64_t left = int64_t{x} - (advance + 1) / 2 + face->glyph->bitmap_left;
  // The baseline lies ascent rows below y, and bitmap_top counts upward from it: y 10, ascent 14
  // and top 12 start at row 12.
  const int64_t top = int64_t{y} + impl_->ascent - face->glyph->bitmap_top;
  for (unsigned r = 0; r < bm.rows; ++r) {
    int64_t ty = top + r;
    if (ty < 0 || ty >= target.height) continue;
    // The pitch is signed and may be negative, so the row offset is computed in a signed type.
    const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
    uint8_t* dst = target.bits + ty * target.stride;
    for (unsigned c = 0; c < bm.width; ++c) {
      int64_t tx = left + c;
      if (tx < 0 || tx >= target.width) continue;
      // The highest bit is the leftmost pixel: column 10 is bit 0x20 of byte 1. Clear bits leave
      // the target untouched.
      if (src[c >> 3] & (0x80 >> (c & 7))) dst[tx] = 0;
    }
  }
}

const std::string& TRasterFont::file() const { return impl_->file; }
const std::string& TRasterFont::family() const { return impl_->family; }

bool AddAppFontFile(const std::string& host_path) {
  FT_Face face = nullptr;
  // Opening face 0 is only a test that FreeType can read the file; the face is released before
  // fontconfig gets the path.
  if (!Library() || FT_New_Face(Library(), host_path.c_str(), 0, &face) != 0) return false;
  bool scalable = FT_IS_SCALABLE(face);
  FT_Done_Face(face);
  return scalable && AddFontFileToConfig(host_path);
}

}  // namespace sorvin::fonts
