// The seam between the text code and the platform's fonts, so layout, smoothing, decoration and
// the glyph cache can be tested with a fake whose glyphs are known exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace sorvin {

// One font made for a face, cell height and character width (the GDI font's height and width).
class IFont {
 public:
  virtual ~IFont() = default;
  // The advance of one character (CP932 index) in pixels.
  virtual int32_t Extent(uint32_t code) = 0;
  // Draws one character black (0) into an 8-bit picture, its advance box from x - ceil(advance
  // / 2), cell top at y; only ink pixels are written and nothing outside the picture.
  virtual void Draw(uint32_t code, uint8_t* bits, int32_t width, int32_t height, int32_t stride, int32_t x,
                    int32_t y) = 0;
};

class IFontRasterizer {
 public:
  virtual ~IFontRasterizer() = default;
  // Null when no font can be made (no face at all, or an impossible size).
  virtual std::unique_ptr<IFont> Create(std::string_view face, int32_t height, int32_t width) = 0;
};

// The rasterizer in use; null restores the platform's. Returns the previous one (never null).
IFontRasterizer* SetFontRasterizer(IFontRasterizer* rasterizer);
IFontRasterizer& FontRasterizer();

}  // namespace sorvin
