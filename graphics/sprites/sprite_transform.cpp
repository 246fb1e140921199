// The transform buffer of a turned or scaled sprite: a square page centred on the sprite that
// holds the transformed picture, rebuilt only when something that shapes it changed.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/blit/blitters.h"
#include "graphics/pages/dirty_sink.h"
#include "graphics/pages/page_store.h"
#include "graphics/scale/scaled_copy.h"
#include "graphics/sprites/sprite_step.h"

namespace sorvin {
namespace {

// Half the side needed at this scale, rounded up. A negative scale needs as much room as a
// positive one.
int32_t ScaleExtent(double r, float scale) {
  return static_cast<int32_t>(std::trunc(r * std::fabs(scale))) + 1;
}

TPage* MakeBuffer(const TPage* src, int32_t w, int32_t h) {
  TPage* b = src->is8 ? CreatePage8Raw(w, h, false) : CreatePage24Raw(w, h, false);
  if (!b) return nullptr;
  if (src->is8) std::memcpy(b->palette, src->palette, sizeof(TRgbQuad) * 256);
  if (GetMaskPage(src)) {
    TPage* m = CreatePage8Raw(w, h, false);
    if (m) {
      TPageRect all{0, 0, w, h};
      FillPageRect(m, &all, 255);
      AttachMaskPage(b, m, true);
    }
  }
  return b;
}

}  // namespace

// The handle is cleared and the version raised even if the page is already gone. The mask is
// fetched before its owner is freed.
void FreeTransformBuffer(TSprite* s) {
  TPage* b = FindPage(s->buffer);
  s->buffer = 0;
  NoteSpriteLinksChanged();
  if (!b) return;
  TPage* m = GetMaskPage(b);
  FreePage(b, true);
  if (m) FreePage(m, true);
}

void RebuildTransformBuffer(TSprite* s) {
  if (s->buffer_time != 0 || s->transparency == 255 || s->hide != 0) return;
  TPage* src = FindPage(s->source);
  if (!src) return;
  // Marked before bw and bh are overwritten, as the old picture's size is known only here.
  if (TPage* old = FindPage(s->buffer)) MarkDirtyRect(old, TPageRect{0, 0, s->bw, s->bh});
  s->buffer_time = SpriteNow();
  if (s->buffer_time == 0) s->buffer_time = 1;  // 0 would ask for another rebuild

  // Half the diagonal covers every angle, so turning alone never changes the side. Rounding to
  // steps of 100 lets small scale changes reuse the page. A 60 by 80 sprite at scale 1 has r 50,
  // extent 51, m 2 and side 200.
  int32_t hw = s->w / 2, hh = s->h / 2;
  double r = std::sqrt(static_cast<double>(hw) * hw + static_cast<double>(hh) * hh);
  int32_t m = std::max(ScaleExtent(r, s->xscale), ScaleExtent(r, s->yscale));
  m = (m + 50) / 50;
  int32_t side = 100 * m;
  int64_t bx = int64_t{s->x} - 50 * m, by = int64_t{s->y} - 50 * m;
  TPageRect draw{0, 0, side, side};
  // The buffer starts at the client edge and draw keeps the negative offset, so the picture stays
  // centred. With x 70 and side 200, bx goes from -30 to 0 and draw.x is -30.
  if (bx < 0) draw.x = static_cast<int32_t>(bx), bx = 0;
  if (by < 0) draw.y = static_cast<int32_t>(by), by = 0;
  int64_t bw = side, bh = side;
  if (bx + bw >= SpriteClientWidth()) bw = SpriteClientWidth() - bx;
  if (by + bh >= SpriteClientHeight()) bh = SpriteClientHeight() - by;
  s->bx = static_cast<int32_t>(bx), s->by = static_cast<int32_t>(by);
  // Off the client area: the sizes go to 0 or below, and the compositor then draws nothing.
  s->bw = static_cast<int32_t>(std::max<int64_t>(bw, -1)),
  s->bh = static_cast<int32_t>(std::max<int64_t>(bh, -1));
  // buffer_time is already set, so nothing is retried until a move or another change resets it to
  // 0.
  if (bw <= 0 || bh <= 0) return;

  TPage* b = FindPage(s->buffer);
  if (b && b->width == bw && b->height == bh) {
    // Reset to the value a new mask starts with, so the last picture's shape doesn't linger.
    if (TPage* mask = GetMaskPage(b)) {
      TPageRect all{0, 0, mask->width, mask->height};
      FillPageRect(mask, &all, 255);
    }
  } else {
    FreeTransformBuffer(s);
    b = MakeBuffer(src, static_cast<int32_t>(bw), static_cast<int32_t>(bh));
    if (!b) return;
    s->buffer = b->handle;
    NoteSpriteLinksChanged();
  }
  s->bw = b->width, s->bh = b->height;
  const uint8_t* p = src->bits;
  uint32_t colour = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];  // bytes B, G, R as 0xBBGGRR
  // A reused page still holds the last picture, which would show around the new one.
  TPageRect all{0, 0, b->width, b->height};
  FillPageRect(b, &all, colour);
  b->drawMode = src->drawMode;
  GrpModifyCopy(src, TPageRect{s->sx, s->sy, s->w, s->h}, b, draw, s->rotation.angle, s->xscale, s->yscale);
  MarkDirtyRect(b, draw);
}

}  // namespace sorvin
