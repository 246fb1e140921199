/*
 * Collect walks the sprite list from the bottom up and turns each drawable sprite into a piece, so
 * array order is drawing order, and files the piece's index under the cell rows it spans.
 * ForEachReaching gets one such row through RowOf. The pieces hold raw page pointers, so Collect
 * must run again once a page is freed or a sprite changes.
 */
#include "graphics/screen/sprite_pieces.h"

#include <algorithm>

#include "graphics/pages/dirty_grid.h"
#include "graphics/pages/page_clip.h"
#include "graphics/pages/page_store.h"
#include "graphics/sprites/sprite.h"

namespace sorvin {
namespace {

bool SpritePiece(const TSprite* s, const TPage** src, TPageRect* S, int32_t* dx, int32_t* dy) {
  TPage* buffer = s->transformable ? FindPage(s->buffer) : nullptr;
  if (buffer) {
    *src = buffer;
    *S = TPageRect{0, 0, s->bw, s->bh};
    *dx = s->bx, *dy = s->by;
    return s->bw > 0 && s->bh > 0 && ClipRectToPage(buffer, S) == 0;
  }
  if (s->transformable && s->buffer) return false;  // the buffer was freed: show nothing
  TPage* source = FindPage(s->source);
  if (!source) return false;
  *src = source;
  *S = TPageRect{s->sx, s->sy, s->w, s->h};
  *dx = s->transformable ? s->x - s->w / 2 : s->x;
  *dy = s->transformable ? s->y - s->h / 2 : s->y;
  return ClipRectToPage(source, S) == 0;
}

}  // namespace

void TPagePieces::Collect(const TPage& page) {
  pieces_.clear();
  const int32_t rows = (page.height + kCellHeight - 1) / kCellHeight;
  rows_.assign(static_cast<size_t>(std::max(rows, 0)), {});
  for (TSprite* s = SpriteListTail(); s; s = s->prev) {
    if (s->destination != page.handle || s->hide != 0 || s->transparency == 255) continue;
    TSpritePiece p{};
    if (!SpritePiece(s, &p.src, &p.S, &p.dx, &p.dy)) continue;
    p.transparency = s->transparency;
    const uint32_t index = static_cast<uint32_t>(pieces_.size());
    pieces_.push_back(p);
    // Rows above the page are skipped: a piece at dy -10 with height 30 gives top 0 and bottom 20.
    const int64_t top = std::max<int64_t>(p.dy, 0), bottom = int64_t{p.dy} + p.S.h;  // bottom exclusive
    for (int64_t r = top / kCellHeight; r < rows && r * kCellHeight < bottom; ++r) rows_[r].push_back(index);
  }
}

// Null sends the caller through all pieces, which is slower but still complete.
const std::vector<uint32_t>* TPagePieces::RowOf(const TPageRect& r) const {
  if (r.y < 0 || r.y % kCellHeight != 0 || r.h > kCellHeight) return nullptr;
  const size_t row = static_cast<size_t>(r.y / kCellHeight);
  return row < rows_.size() ? &rows_[row] : nullptr;
}

}  // namespace sorvin
