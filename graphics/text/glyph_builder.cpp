/*
 * Renders a fixed list of characters at four times their size, filters them down to coverage rows
 * and writes them as a glyph cache file. The two start-up entry points differ only in the settings
 * keys they read. For each character one large page is cleared, drawn into and filtered 4 x 4, and
 * the rows go into the cache, which is written once at the end.
 */
#include "graphics/text/glyph_builder.h"

#include <vector>

#include "graphics/text/active_glyph_cache.h"
#include "graphics/text/font_rasterizer.h"
#include "graphics/text/glyph_page.h"
#include "graphics/text/text_render.h"
#include "host/env_file.h"
#include "host/settings_env.h"
#include "platform/files.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {

void BuildFromEnv(const char* name_key, const char* height_key, const char* width_key) {
  char face[260];
  GetEnvString(name_key, face, sizeof face, "");
  BuildGlyphCacheFor(face, GetEnvInt(height_key, 0), GetEnvInt(width_key, 0));
}

}  // namespace

bool BuildGlyphCacheFor(std::string_view face, int32_t size, int32_t width) {
  if (face.empty() || size < 1 || width < 1 || size > kMaxTextSize || width > kMaxTextSize) return false;
  const int32_t w4 = 4 * width, h4 = 4 * size;
  const std::string path = GlyphCacheHostPath(face, w4, h4);
  // An existing file is left as it is, whatever it holds.
  if (path.empty() || IsHostFile(path)) return false;
  TGlyphCache cache(face, w4, h4);
  // For size 21 and width 10 this gives h4 = 84 and font_width = 42, so the page is 168 wide with
  // mid = 84.
  const int32_t font_width = w4 + (size % 2 != 0 ? 2 : 0);
  std::unique_ptr<IFont> font = FontRasterizer().Create(face, h4, font_width);
  TGlyphPage page;
  page.Resize(4 * font_width, h4);
  const int32_t mid = page.width / 2;
  const bool thicken = FaceIsMincho(face) && GetFontCacheSmartSetting() == 0;
  const std::string& list = GlyphCacheCharList();
  std::vector<uint8_t> rows;
  for (size_t i = 0; font && i < list.size(); i += sjis::CharLength(list, i)) {
    const uint32_t code = sjis::CharIndexAt(list, i);
    // Rounds the advance up to whole output pixels: 42 becomes 11.
    const int32_t w = (font->Extent(code) + 3) / 4;
    if (w < 1) continue;
    page.Clear();
    auto draw = [&](int32_t x, int32_t y) {
      font->Draw(code, page.bits.data(), page.width, page.height, page.width, x, y);
    };
    draw(mid + 1, 1);
    // Draw writes only ink, so the four copies, two pixels apart in x and y, add up to thicker
    // strokes.
    if (thicken) {
      draw(mid - 1, 1);
      draw(mid + 1, -1);
      draw(mid - 1, -1);
    }
    rows.assign(static_cast<size_t>(w) * static_cast<size_t>(size), 255);
    // Output row r spans 4 x w page columns centred on mid: w = 11 and mid = 84 read columns 62 to
    // 105.
    for (int32_t r = 0; r < size; ++r) FilterGlyphRow(page, int64_t{mid} - 2 * w, r, w, rows.data() + r * w);
    cache.Store(code, w, rows.data(), w);
  }
  return WriteGlyphCacheFile(cache, true);
}

void BuildGlyphCache() { BuildFromEnv("FC_NAME", "FC_HEIGHT", "FC_WIDTH"); }
void BuildGlyphCache2() { BuildFromEnv("FC_NAME2", "FC_HEIGHT2", "FC_WIDTH2"); }

}  // namespace sorvin
