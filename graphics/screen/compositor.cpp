/*
 * Turns changed page rectangles into marked grid cells and, once a frame, redraws those cells from
 * the sprites lying over them. A mark travels from the changed page through linked sprites to
 * their destination pages, shifted into each destination's coordinates on the way. Composing then
 * takes runs of dirty cells, clips the sprite pieces to each run and blits them. While the update
 * lock count is not zero, marking, pacing and composing all do nothing.
 */
#include "graphics/screen/compositor.h"

#include <algorithm>
#include <vector>

#include "graphics/blit/blitters.h"
#include "graphics/pages/page_clip.h"
#include "graphics/pages/page_store.h"
#include "graphics/screen/mark_index.h"
#include "graphics/screen/screen_view.h"
#include "graphics/screen/sprite_pieces.h"
#include "graphics/sprites/sprite.h"
#include "graphics/sprites/sprite_step.h"
#include "host/env_file.h"
#include "platform/clock.h"

namespace sorvin {
namespace {

// Chains of pages shown through sprites are short; a bound keeps even a wide set-up cheap.
constexpr size_t kMaxMarkDepth = 16;

int32_t g_fps_cap = 0;  // 0 until MAX_FPS was read
uint32_t g_last_frame = 0;

// The offsets are 64-bit so that the sum cannot overflow before it is saturated.
TPageRect Moved(const TPageRect& r, int64_t dx, int64_t dy) {
  return TPageRect{SaturateInt32(r.x + dx), SaturateInt32(r.y + dy), r.w, r.h};
}

void MarkThrough(TPage* page, const TPageRect& r, std::vector<THandle>& chain);

// The marking rule for one sprite and a change r of a page it may show.
void MarkThroughSprite(TSprite* s, TPage* page, const TPageRect& r, std::vector<THandle>& chain) {
  // A sprite drawing onto the page it shows would only lead the mark back to the same page.
  if (s->destination == page->handle) return;
  TPage* dst = FindPage(s->destination);
  if (!dst) return;
  if (!s->transformable) {
    // A plain sprite moves pixels by (x - sx, y - sy): with x = 100 and sx = 20, a change at page
    // x 50 lands at 130.
    if (SpriteShowsPage(s, page->handle))
      MarkThrough(dst, Moved(r, int64_t{s->x} - s->sx, int64_t{s->y} - s->sy), chain);
  } else if (s->buffer == page->handle) {
    MarkThrough(dst, Moved(r, s->bx, s->by), chain);
  } else if (SpriteShowsPage(s, page->handle)) {
    // No single shift maps a source change through a transform, so a rectangle large enough for
    // the whole destination is marked.
    MarkThrough(dst, TPageRect{0, 0, 9999, 9999}, chain);
    s->buffer_time = 0;
  }
}

// Only the sprites linked to the page can show it, so only they are visited.
void MarkThrough(TPage* page, const TPageRect& r, std::vector<THandle>& chain) {
  // The page's own cells are marked before the chain is checked, so a repeated or too deep page is
  // still marked and merely not followed.
  if (TDirtyGrid* g = FindDirtyGrid(page)) MarkGridCells(*g, r);
  if (chain.size() >= kMaxMarkDepth || std::find(chain.begin(), chain.end(), page->handle) != chain.end())
    return;
  // The chain holds the current path alone; a page reached by two routes is followed on both, each
  // with its own offset.
  chain.push_back(page->handle);
  for (TSprite* s : SpritesLinkedTo(page->handle)) MarkThroughSprite(s, page, r, chain);
  chain.pop_back();
}

void DrawRun(TPage* page, const TPageRect& R, const TPagePieces& pieces) {
  pieces.ForEachReaching(R, [&](const TSpritePiece& p) {
    int64_t x = p.dx, y = p.dy, w = p.S.w, h = p.S.h, sx = p.S.x, sy = p.S.y;
    // The source origin and size must change before x is overwritten. A piece at x 10, 50 wide, in
    // a run at 30, 16 wide: sx grows by 20, w becomes 30, then 16.
    if (x < R.x) sx += R.x - x, w -= R.x - x, x = R.x;
    if (y < R.y) sy += R.y - y, h -= R.y - y, y = R.y;
    if (x + w > int64_t{R.x} + R.w) w = int64_t{R.x} + R.w - x;
    if (y + h > int64_t{R.y} + R.h) h = int64_t{R.y} + R.h - y;
    if (w <= 0 || h <= 0) return;
    TPageRect piece{int32_t(sx), int32_t(sy), int32_t(w), int32_t(h)};
    BlitSpriteRect(p.src, piece, page, TPageRect{int32_t(x), int32_t(y), int32_t(w), int32_t(h)},
                   p.transparency);
  });
}

void StepSpritesOn(THandle front, bool on_front) {
  for (TSprite* s = SpriteListHead(); s; s = s->next)
    if ((s->destination == front) == on_front) StepSprite(s);
}

void ComposeGridsOf(THandle front, bool of_front) {
  // Locked grids keep their dirty flag, so a later frame composes them.
  if (GetUpdateLockCount() != 0) return;
  for (TDirtyGrid& g : DirtyGrids())
    if ((g.page == front) == of_front) ComposeDirtyGrid(g);
}

}  // namespace

void MarkDirtyGrids(TPage* page, const TPageRect& r) {
  if (GetUpdateLockCount() != 0 || !page) return;
  RefreshMarkIndex();
  std::vector<THandle> chain;
  MarkThrough(page, r, chain);
}

int PaceFrame(bool force) {
  if (GetUpdateLockCount() != 0) return 0;
  // The lower bound of 1 keeps the division below valid and the value distinct from the unread 0.
  // The default 1000 becomes 80, a gap of 1000 / 80 = 12 ms.
  if (g_fps_cap == 0) g_fps_cap = std::clamp(GetEnvInt("MAX_FPS", 1000), 1, 80);
  uint32_t now = NowMs();
  if (!force) {
    if (ClockDistanceMs(now, g_last_frame) < 1000 / g_fps_cap) return 0;
  }
  g_last_frame = now;
  return 1;
}

void ResetFramePacing() {
  g_fps_cap = 0;
  g_last_frame = 0;
}

void ComposeFrame() {
  TPage* f = GetFrontBuffer();
  THandle front = f ? f->handle : 0;
  // Off-screen pages are finished first, so sprites on the front buffer that show them read this
  // frame's pixels.
  StepSpritesOn(front, false);
  ComposeGridsOf(front, false);
  StepSpritesOn(front, true);
  ComposeGridsOf(front, true);
  FreeUnusedDirtyGrids();
}

void ComposeDirtyGrid(TDirtyGrid& g) {
  if (!g.dirty) return;
  g.dirty = 0;
  TPage* page = FindPage(g.page);
  if (!page) return;  // the page is gone; its sprites show nothing
  bool front = page == GetFrontBuffer();
  TDirtyRunCursor cursor;
  TPageRect run;
  TPagePieces pieces;
  bool collected = false;
  while (TakeDirtyRun(g, *page, cursor, &run)) {
    // Pieces are collected at the first run, so a grid that yields no run skips that work.
    if (!collected) pieces.Collect(*page), collected = true;
    DrawRun(page, run, pieces);
    // Runs of other pages are in their own coordinates: only the front buffer's reach the window.
    if (front) InvalidateScreenRect(&run);
  }
}

void BlitSpriteRect(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d, int32_t t) {
  TPage* dmask = GetMaskPage(dst);
  TPageRect md = d;
  if (src->drawMode == 1) {
    AddCopy(src, s, dst, d, t);
  } else if (GetMaskPage(src)) {
    MaskedBlendCopy(src, s, dst, d, t);
  } else if (t == 0) {
    CopyPageRect(src, s, dst, d);
    // An opaque copy clears the destination's mask to 0 there; the blend below moves it towards 0
    // by the same t.
    if (dmask) FillPageRect(dmask, &md, 0);
  } else {
    BlendCopy(src, s, dst, d, t);
    if (dmask) BlendFillPageRect(dmask, &md, 0, t);
  }
}

}  // namespace sorvin
