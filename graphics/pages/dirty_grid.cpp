/*
 * Keeps the list of dirty grids and turns changed rectangles into cells and cells back into
 * rectangles. MarkGridCells sets cells; repeated TakeDirtyRun calls with one cursor clear them
 * again and return them as horizontal runs. Use counts only go up and down as users come and go; a
 * grid leaves the list when one of the freeing functions runs. Being list nodes, grids keep their
 * addresses while others are added or removed.
 */
#include "graphics/pages/dirty_grid.h"

#include <algorithm>

#include "graphics/pages/page_store.h"

namespace sorvin {
namespace {

// Only stored here: MarkGridCells and TakeDirtyRun do not consult it, so the caller has to.
int32_t g_update_lock = 0;

TDirtyGrid MakeGrid(const TPage* page, int32_t uses) {
  TDirtyGrid g;
  g.page = page->handle;
  g.uses = uses;
  // Rounded up so a partial cell at the edge counts: a width of 90 gives 129 / 40 = 3 columns.
  g.columns = (page->width + kCellWidth - 1) / kCellWidth;
  g.rows = (page->height + kCellHeight - 1) / kCellHeight;
  g.cells.assign(static_cast<size_t>(g.columns) * g.rows, 0);
  return g;
}

// Truncating division, clamped to the grid's range.
int32_t CellOf(int64_t v, int32_t size, int32_t last) {
  // One step outside the grid on either side is enough to tell that a position misses it, and the
  // clamp keeps the narrowing to 32 bits exact.
  return static_cast<int32_t>(std::clamp<int64_t>(v / size, -1, last + 1));
}

}  // namespace

std::list<TDirtyGrid>& DirtyGrids() {
  static std::list<TDirtyGrid>* grids = new std::list<TDirtyGrid>();  // outlives exit handlers
  return *grids;
}

TDirtyGrid* FindDirtyGrid(const TPage* page) {
  if (!page) return nullptr;
  for (TDirtyGrid& g : DirtyGrids())
    if (g.page == page->handle) return &g;
  return nullptr;
}

TDirtyGrid* AddDirtyGridUse(const TPage* page) {
  if (!page) return nullptr;
  if (TDirtyGrid* g = FindDirtyGrid(page)) {
    ++g->uses;
    return g;
  }
  DirtyGrids().push_front(MakeGrid(page, 1));
  return &DirtyGrids().front();
}

void DropDirtyGridUse(THandle page) {
  for (TDirtyGrid& g : DirtyGrids())
    if (g.page == page) --g.uses;
}

TDirtyGrid* CreateFrontDirtyGrid(int32_t uses) {
  TPage* front = GetFrontBuffer();
  if (!front) return nullptr;
  DirtyGrids().push_back(MakeGrid(front, uses));
  return &DirtyGrids().back();
}

void FreeUnusedDirtyGrids() {
  // A grid with the keep flag stays even at zero uses; only FreeAllDirtyGrids removes it.
  DirtyGrids().remove_if([](const TDirtyGrid& g) { return g.uses <= 0 && !g.keep; });
}

void KeepAllDirtyGrids() {
  for (TDirtyGrid& g : DirtyGrids()) g.keep = 1;
}

void FreeAllDirtyGrids() { DirtyGrids().clear(); }

void MarkGridCells(TDirtyGrid& g, const TPageRect& r) {
  g.dirty = 1;
  int32_t c0 = std::max(0, CellOf(r.x, kCellWidth, g.columns - 1));
  // The last pixel is x + w - 1: x = 30, w = 20 ends at 49 and marks columns 0 and 1. A rectangle
  // far off the left gives -1, leaving c1 below c0 and no cell set.
  int32_t c1 = std::min(g.columns - 1, CellOf(int64_t{r.x} + r.w - 1, kCellWidth, g.columns - 1));
  int32_t r0 = std::max(0, CellOf(r.y, kCellHeight, g.rows - 1));
  int32_t r1 = std::min(g.rows - 1, CellOf(int64_t{r.y} + r.h - 1, kCellHeight, g.rows - 1));
  for (int32_t row = r0; row <= r1; ++row) {
    uint8_t* cells = g.cells.data() + static_cast<size_t>(row) * g.columns;
    if (c1 >= c0) std::fill(cells + c0, cells + c1 + 1, uint8_t{1});
  }
}

bool TakeDirtyRun(TDirtyGrid& g, const TPage& page, TDirtyRunCursor& cur, TPageRect* run) {
  if (cur.row < 0) return false;
  size_t total = g.cells.size();
  size_t i = static_cast<size_t>(cur.row) * g.columns + cur.column;
  while (i < total && g.cells[i] == 0) ++i;
  if (i >= total) {
    cur.row = -1;
    return false;
  }
  int32_t row = static_cast<int32_t>(i / g.columns);
  int32_t column = static_cast<int32_t>(i % g.columns);
  int32_t end = column;
  uint8_t* cells = g.cells.data() + static_cast<size_t>(row) * g.columns;
  while (end < g.columns && cells[end]) cells[end++] = 0;
  int32_t x = column * kCellWidth, y = row * kCellHeight;
  *run = TPageRect{x, y, std::min(page.width - x, (end - column) * kCellWidth),
                   std::min(kCellHeight, page.height - y)};
  cur.row = row;
  cur.column = end;
  // A run ends with its row, so a dirty cell at the start of the next row begins a new rectangle.
  if (cur.column >= g.columns) cur.column = 0, ++cur.row;
  if (cur.row >= g.rows) cur.row = -1;
  return true;
}

int32_t GetUpdateLockCount() { return g_update_lock; }
void SetUpdateLockCount(int32_t count) { g_update_lock = count; }

}  // namespace sorvin
