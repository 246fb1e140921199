/*
 * Puts the platform's raster fonts behind the IFont and IFontRasterizer interfaces and keeps the
 * pointer to the rasterizer in use. Callers reach it through FontRasterizer(), and a replacement
 * affects only fonts created afterwards.
 */
#include "graphics/text/font_rasterizer.h"

#include "platform/fonts/raster_font.h"

namespace sorvin {
namespace {

// Owns one opened platform font and forwards to it, packing the picture's arguments into the
// platform's target struct.
class PlatformFont : public IFont {
 public:
  explicit PlatformFont(std::unique_ptr<fonts::TRasterFont> font) : font_(std::move(font)) {}
  int32_t Extent(uint32_t code) override { return font_->Extent(code); }
  void Draw(uint32_t code, uint8_t* bits, int32_t width, int32_t height, int32_t stride, int32_t x,
            int32_t y) override {
    font_->Draw(code, fonts::TGlyphTarget{bits, width, height, stride}, x, y);
  }

 private:
  std::unique_ptr<fonts::TRasterFont> font_;
};

class PlatformRasterizer : public IFontRasterizer {
 public:
  std::unique_ptr<IFont> Create(std::string_view face, int32_t height, int32_t width) override {
    auto font = fonts::TRasterFont::Open(face, height, width);
    if (!font) return nullptr;
    return std::make_unique<PlatformFont>(std::move(font));
  }
};

PlatformRasterizer g_platform;
// Never null, so FontRasterizer() can dereference it unchecked. It does not own its target: a
// replacement must outlive its use here.
IFontRasterizer* g_current = &g_platform;

}  // namespace

IFontRasterizer* SetFontRasterizer(IFontRasterizer* rasterizer) {
  IFontRasterizer* old = g_current;
  g_current = rasterizer ? rasterizer : &g_platform;
  return old;
}

IFontRasterizer& FontRasterizer() { return *g_current; }

}  // namespace sorvin
