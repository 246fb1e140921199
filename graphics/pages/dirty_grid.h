// The dirty grids: one per page that sprites draw onto (and the front buffer), one byte per
// 40 x 20 cell saying the cell must be redrawn. Grids are found by page handle, so a freed page
// never hands its cells to a later page. Main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "graphics/pages/page.h"

namespace sorvin {

constexpr int32_t kCellWidth = 40;
constexpr int32_t kCellHeight = 20;

struct TDirtyGrid {
  THandle page = 0;
  int32_t uses = 0;  // sprites drawing onto the page, plus the front buffer's own use
  int32_t dirty = 0;
  int32_t columns = 0;
  int32_t rows = 0;
  std::vector<uint8_t> cells;  // row after row; 1 = redraw
  int32_t keep = 0;
};

// Composition order: sprite grids are inserted at the front, the front buffer's at the back.
std::list<TDirtyGrid>& DirtyGrids();

TDirtyGrid* FindDirtyGrid(const TPage* page);
// One more use of the page's grid, creating it (at the front, one use) when there is none.
TDirtyGrid* AddDirtyGridUse(const TPage* page);
// One use less of the page's grid, if it has one.
void DropDirtyGridUse(THandle page);
// A new grid for the current front buffer, at the back; null without a front buffer.
TDirtyGrid* CreateFrontDirtyGrid(int32_t uses);

// Frees grids with no use and no keep flag (and grids whose page is gone and no use is left).
void FreeUnusedDirtyGrids();
void KeepAllDirtyGrids();
void FreeAllDirtyGrids();

// Sets the cells r touches (divisions truncate toward zero, sums in 64 bits) and the dirty flag.
void MarkGridCells(TDirtyGrid& grid, const TPageRect& r);

// A stretch of dirty cells in one row. The cursor walks the cells row-major; row -1 = done.
struct TDirtyRunCursor {
  int32_t column = 0;
  int32_t row = 0;
};
// Clears and returns the next run of the grid through r; false when no dirty cell is left.
bool TakeDirtyRun(TDirtyGrid& grid, const TPage& page, TDirtyRunCursor& cursor, TPageRect* r);

// The update lock: while the count is not 0 (negative too) nothing is marked or composed.
int32_t GetUpdateLockCount();
void SetUpdateLockCount(int32_t count);

}  // namespace sorvin
