/*
 * Turns one line of text into pixels in two stages: characters are first written as coverage into
 * a shared 8-bit page, then each decoration colour and last the text colour are painted through
 * that page. MeasureText fixes the widths by which DrawTextLine places characters, and both take
 * the font from SelectTextFont, which keeps the last one made. When the style's match flag is set,
 * widths and coverage are looked for in the active glyph cache first. All of this lives in one
 * global state, so a call can change the font and widths a later call sees.
 */
#include "graphics/text/text_render.h"

#include <algorithm>
#include <memory>
#include <string>

#include "graphics/blit/blitters.h"
#include "graphics/pages/dirty_sink.h"
#include "graphics/pages/page_clip.h"
#include "graphics/pages/page_store.h"
#include "graphics/text/active_glyph_cache.h"
#include "graphics/text/decoration.h"
#include "graphics/text/font_rasterizer.h"
#include "graphics/text/glyph_page.h"
#include "host/settings_env.h"
#include "host/settings_registry.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {

struct TRenderState {
  int32_t font_mode = 1;
  SkippingQuery skipping = nullptr;
  std::unique_ptr<IFont> font;
  // Says that face, height and width describe the last font request. It is set even when font is
  // null, so a failed request is not repeated until one of them changes.
  bool selected = false;
  std::string face;
  int32_t height = 0, width = 0;
  TGlyphPage glyph;
  THandle coverage = 0;  // a kept page; looked up on use in case the page store was emptied
  std::vector<int32_t> widths;
  int32_t width_override = 0;
};

TRenderState g;

bool DrawableSize(const TFontStyle& s) {
  return s.size >= 1 && s.size <= kMaxTextSize && s.width >= 0 && s.width <= kMaxTextSize;
}

// The page is kept between lines and made again when the text size or the client width setting
// changes. Its width bounds a line: anything beyond it gets no coverage.
TPage* CoveragePage(int32_t size) {
  TPage* p = FindPage(g.coverage);
  const int32_t w = std::max(1, GetClientWidthSetting());
  if (p && p->height == size && p->width == w) return p;
  if (p) FreePage(p, true);
  p = CreatePage8(w, size, true);
  g.coverage = p ? p->handle : 0;
  return p;
}

// The character drawn at the factor into the glyph page, one or more times (Mincho thickening).
void RasterizeChar(uint32_t code, int32_t w, int32_t f, bool thicken) {
  g.glyph.Clear();
  if (!g.font) return;
  auto draw = [&](int32_t x, int32_t y) {
    g.font->Draw(code, g.glyph.bits.data(), g.glyph.width, g.glyph.height, g.glyph.width, x, y);
  };
  if (f == 1) {
    draw(w, 0);
    if (thicken) draw(w + 1, 0);
    return;
  }
  // The pen x is built from w, and DrawTextLine reads the rows from an offset built from the same
  // w (49 and 24 for w 12), so the two must be changed together.
  draw(4 * w + 1, 1);
  if (thicken) {
    draw(4 * w - 1, 1);
    draw(4 * w + 1, -1);
    draw(4 * w - 1, -1);
  }
}

// An empty rectangle adds nothing. {0,0,10,10} and {-1,2,10,10} give {-1,0,11,12}; far edges are
// summed in 64 bits, since a position near the int32 limit would overflow.
TPageRect Union(const TPageRect& a, const TPageRect& b) {
  if (b.w <= 0 || b.h <= 0) return a;
  if (a.w <= 0 || a.h <= 0) return b;
  int64_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int64_t x1 = std::max(int64_t{a.x} + a.w, int64_t{b.x} + b.w),
          y1 = std::max(int64_t{a.y} + a.h, int64_t{b.y} + b.h);
  return TPageRect{SaturateInt32(x0), SaturateInt32(y0), SaturateInt32(x1 - x0), SaturateInt32(y1 - y0)};
}

}  // namespace

void SetFontMode(int32_t mode) { g.font_mode = mode; }
int32_t GetFontMode() { return g.font_mode; }

int32_t DrawingFactor() {
  if (g.font_mode == 0) return 1;
  if (g.font_mode == 2 && g.skipping && g.skipping()) return 1;
  return 4;
}

SkippingQuery SetSkippingQuery(SkippingQuery query) {
  SkippingQuery old = g.skipping;
  g.skipping = query;
  return old;
}

int32_t SelectTextFont(const TFontStyle& style, int32_t f) {
  const int32_t height = f * style.size;
  // An odd size adds the half pixel its integer width lost: size 25 with width 12 gives 50 at
  // factor 4, half of the height 100. At factor 1 the addition is 0.
  const int32_t width = f * style.width + (style.size % 2 != 0 ? f / 2 : 0);
  if (!DrawableSize(style)) return style.match;
  if (g.selected && g.face == style.face && g.height == height && g.width == width) return style.match;
  g.font = FontRasterizer().Create(style.face, height, width);
  g.selected = true;
  g.face = style.face;
  g.height = height;
  g.width = width;
  g.glyph.Resize(4 * width, height);
  return style.match;
}

TTextSize MeasureText(const TFontStyle& style, std::string_view text, bool keep) {
  TTextSize size{0, style.size};
  std::vector<int32_t> widths;
  if (!DrawableSize(style)) {
    if (keep) g.widths.clear();
    return size;
  }
  const int32_t f = DrawingFactor();
  const bool match = SelectTextFont(style, f) != 0;
  const TGlyphCache* cache = match ? ActiveGlyphCache() : nullptr;
  int64_t cx = 0;
  for (size_t i = 0; i < text.size(); i += sjis::CharLength(text, i)) {
    const uint32_t code = sjis::CharIndexAt(text, i);
    int32_t w = cache ? cache->CachedWidth(code) : 0;
    // A cached width of 0 counts as not held, so the font is asked.
    if (w == 0) {
      const int32_t ext = g.font ? g.font->Extent(code) : 0;
      // Rounds the extent up to whole pixels, then takes one off a one-byte character: an extent
      // of 46 gives 12, or 11 for one byte. The clamp below catches an extent of 0, which would
      // give -1.
      w = f == 4 ? (ext + 3) / 4 - (sjis::CharLength(text, i) == 1 ? 1 : 0) : ext;
      w = std::max(w, 0);
    }
    widths.push_back(w);
    cx += w;
  }
  size.cx = SaturateInt32(cx);
  if (keep) g.widths = std::move(widths);
  return size;
}

const std::vector<int32_t>& KeptTextWidths() { return g.widths; }

int32_t LayoutCharWidth(const TFontStyle& style, uint32_t code) {
  if (!DrawableSize(style)) return 0;
  const int32_t f = DrawingFactor();
  const TGlyphCache* cache = SelectTextFont(style, f) != 0 ? ActiveGlyphCache() : nullptr;
  if (const int32_t w = cache ? cache->CachedWidth(code) : 0; w != 0) return w;
  const int32_t ext = g.font ? g.font->Extent(code) : 0;
  return std::max(f == 4 ? (ext + 3) / 4 : ext, 0);
}

void SetTextWidthOverride(int32_t width) { g.width_override = width; }

int32_t DrawTextLine(const TFontStyle& style, TPage* page, std::string_view text, TPageRect* out, bool keep) {
  if (out) *out = TPageRect{style.x, style.y, 0, 0};
  if (text.empty() || !page || !DrawableSize(style)) return 0;
  TPage* cov = CoveragePage(style.size);
  if (!cov) return 0;
  for (int32_t y = 0; y < cov->height; ++y) std::fill_n(cov->Row(y), cov->width, uint8_t{255});
  // Keeps the widths because the loop below reads them by character index.
  const TTextSize size = MeasureText(style, text, true);
  TPageRect rect{style.x, style.y, size.cx, size.cy};
  // Used once, and only by a call that gets this far: an empty text leaves it waiting. It changes
  // the reported and painted width, not where characters go.
  if (g.width_override != 0) {
    rect.w = SaturateInt32(int64_t{g.width_override} + 1);
    g.width_override = 0;
  }
  const int32_t f = DrawingFactor();
  const bool match = SelectTextFont(style, f) != 0;
  TGlyphCache* cache = match ? ActiveGlyphCache() : nullptr;
  // Only glyphs drawn at the factor the cache was made for go into it.
  const bool may_store = cache && f == 4;
  const bool thicken = style.mincho && GetFontCacheSmartSetting() == 0;

  int64_t c = 0;
  size_t k = 0;
  for (size_t i = 0; i < text.size(); i += sjis::CharLength(text, i), ++k) {
    const uint32_t code = sjis::CharIndexAt(text, i);
    const int32_t w = g.widths[k];
    // Only a character that fits whole is fetched from or stored in the cache. On a page 640 wide,
    // a 12 wide character at 630 is drawn instead, cut to 10 columns, and not stored.
    const bool fits = c + w <= cov->width;
    if (cache && cache->CachedWidth(code) != 0 && fits) {
      cache->Fetch(code, cov->Row(0) + c, cov->stride);
    } else if (c < cov->width) {
      RasterizeChar(code, w, f, thicken);
      const int32_t n = static_cast<int32_t>(std::min<int64_t>(w, cov->width - c));
      for (int32_t r = 0; r < cov->height; ++r) {
        if (f == 4) {
          FilterGlyphRow(g.glyph, int64_t{w} * 2, r, n, cov->Row(r) + c);
        } else {
          CopyGlyphRow(g.glyph, w / 2, r, n, cov->Row(r) + c);
        }
      }
      if (may_store && fits && cache->CachedWidth(code) == 0)
        cache->Store(code, w, cov->Row(0) + c, cov->stride);
    }
    c += w;
  }

  // Taken before the decoration widens the rectangle, so the returned width leaves that growth
  // out, while the out rectangle includes it.
  const int32_t width = rect.w;
  const int32_t dw = std::clamp(rect.w, 0, cov->width), dh = std::clamp(rect.h, 0, cov->height);
  TPageRect dirty = rect;
  auto paint = [&](int32_t dx, int32_t dy, uint32_t colour) {
    TPageRect s{0, 0, dw, dh};
    TPageRect d{SaturateInt32(int64_t{style.x} + dx), SaturateInt32(int64_t{style.y} + dy), dw, dh};
    if (ClipCopyRects(cov, &s, page, &d) != 0) return;
    FillThroughMask(cov, s, page, d, colour & 0xFFFFFF);
    dirty = Union(dirty, d);
  };
  const TDecorationOptions options{GetFontBoldSetting() != 0, GetFontShadowSetting() != 0,
                                   GetFuchidoriSetting() != 0};
  const TDecorationPlan plan = PlanDecoration(style.decoration, style.colour, style.size, options);
  // Decoration is painted before the text, which must end up on top.
  for (const TDecorationPass& p : plan.passes) paint(p.dx, p.dy, p.colour);
  rect.w = SaturateInt32(int64_t{rect.w} + plan.grow_w);
  rect.h = SaturateInt32(int64_t{rect.h} + plan.grow_h);
  paint(0, 0, style.colour);
  // Outline passes left of and above the pen lie outside the out rect; they are marked too.
  MarkDirtyRect(page, Union(rect, dirty));
  if (out) *out = rect;
  return width;
}

// The next draw rebuilds what is dropped here, as clearing selected forces a new font even for an
// unchanged style. The mode, the skipping query and a waiting width override are kept.
void ReleaseTextRenderState() {
  if (TPage* p = FindPage(g.coverage)) FreePage(p, true);
  g.coverage = 0;
  g.font.reset();
  g.selected = false;
  g.glyph.Resize(0, 0);
  g.widths.clear();
}

}  // namespace sorvin
