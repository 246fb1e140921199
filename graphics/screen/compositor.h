// The per-frame compositor: marking changed rectangles onto the dirty grids (through every
// sprite that shows the page), frame pacing, and redrawing the dirty cells. Main thread only.
#pragma once

#include <cstdint>

#include "graphics/pages/dirty_grid.h"
#include "graphics/pages/page.h"

namespace sorvin {

// The dirty-grid form of MarkDirtyRect (installed as its sink): marks the page's grid and,
// recursively, the destinations of the sprites that show the page. A page already on the
// current chain is not followed again, so cycles of pages end.
void MarkDirtyGrids(TPage* page, const TPageRect& r);

// 1 when a frame is due now (the time is recorded), else 0. MAX_FPS caps it at 1..80.
int PaceFrame(bool force);
// Steps the sprites and redraws dirty cells: off-screen pages first, the front buffer last.
void ComposeFrame();
void ComposeDirtyGrid(TDirtyGrid& grid);
// Draws one clipped piece of a sprite; S and D lie inside their pages.
void BlitSpriteRect(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d, int32_t t);

// Forgets the frame time and the MAX_FPS read (tests, and a fresh start).
void ResetFramePacing();

}  // namespace sorvin
