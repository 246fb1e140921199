// Marking, run extraction, propagation through sprites, the update lock, pacing and grid life.
#include "tests/graphics/onscreen_fixture.h"

namespace sorvin::test {
namespace {

using DirtyGridTest = OnScreenTest;

// Cells are 40 by 20 pixels and partial ones count: 650 / 40 gives 17 columns and 481 / 20 gives
// 25 rows. A cell's index is row * 17 + column.
TEST_F(DirtyGridTest, MarkedRectanglesSetTheCellsTheyTouch) {
  TPage* page = CreatePage24(650, 481, false);
  TDirtyGrid* g = AddDirtyGridUse(page);
  ASSERT_EQ(g->columns, 17);
  ASSERT_EQ(g->rows, 25);
  struct Case {
    TPageRect r;
    std::vector<int> cells;
  } cases[] = {
      {{0, 0, 1, 1}, {0}},
      {{-30, 0, 20, 1}, {0}},  // truncation toward zero still reaches column 0
      {{39, 19, 2, 2}, {0, 1, 17, 18}},
      {{640, 480, 100, 100}, {24 * 17 + 16}},
      {{-100, -100, 50, 50}, {}},
      {{700, 0, 10, 10}, {}},
      {{INT32_MAX - 5, 0, 100, 1}, {}},  // no overflow of x + w - 1
      {{0, 0, 0, 0}, {0}},               // -1 / 40 truncates to 0 as well: an empty rect at 0 still marks
  };
  for (const Case& c : cases) {
    // Marks add up, so both the cells and the flag are reset before each case.
    std::fill(g->cells.begin(), g->cells.end(), 0);
    g->dirty = 0;
    MarkDirtyRect(page, c.r);
    EXPECT_EQ(DirtyCells(*g), c.cells) << c.r.x << "," << c.r.y;
    EXPECT_EQ(g->dirty, 1) << "the flag is set even when no cell is";
  }
}

// Cells 0 to 3 join into 160 pixels and cells 5 and 6 into 80. Column 16 starts at x 640, so its
// run is cut to the 10 pixels left on the page, and the corner cell to 10 by 1.
TEST_F(DirtyGridTest, RunsFollowRowsAndEndAtThePageEdge) {
  TPage* page = CreatePage24(650, 481, false);
  TDirtyGrid& g = *AddDirtyGridUse(page);
  uint8_t* row0 = g.cells.data();
  for (int c : {0, 1, 2, 3, 5, 6, 16}) row0[c] = 1;
  g.cells[17] = 1;            // the start of the next row does not join row 0's end
  g.cells[24 * 17 + 16] = 1;  // the corner cell
  std::vector<TPageRect> runs;
  // The cursor carries the scan position from one TakeDirtyRun to the next, so one cursor serves
  // the whole loop.
  TDirtyRunCursor cursor;
  TPageRect r;
  while (TakeDirtyRun(g, *page, cursor, &r)) runs.push_back(r);
  std::vector<TPageRect> want = {
      {0, 0, 160, 20}, {200, 0, 80, 20}, {640, 0, 10, 20}, {0, 20, 40, 20}, {640, 480, 10, 1}};
  EXPECT_EQ(runs, want);
  // Taking a run also clears its cells.
  EXPECT_TRUE(DirtyCells(g).empty());
}

TEST_F(DirtyGridTest, MarksPropagateThroughChainsAndStopOnCycles) {
  TPage* front = MakeFront(200, 100);
  TPage* a = CreatePage24(80, 40, false);
  TPage* b = CreatePage24(80, 40, false);
  Place(a, b, 10, 0);
  Place(b, front, 100, 60);
  MarkDirtyRect(a, TPageRect{0, 0, 5, 5});
  TDirtyGrid* gb = FindDirtyGrid(b);
  TDirtyGrid* gf = FindDirtyGrid(front);
  ASSERT_TRUE(gb && gf);
  EXPECT_EQ(DirtyCells(*gb), (std::vector<int>{0}));
  // The offsets add up: 10 + 100 and 0 + 60. The front has 5 columns, and 110 / 40 is column 2, 60
  // / 20 is row 3.
  EXPECT_EQ(DirtyCells(*gf), (std::vector<int>{3 * 5 + 2}));  // (110, 60) on the front
  // A sprite drawing b back onto a closes a cycle: the mark still ends.
  Place(b, a, 0, 0);
  MarkDirtyRect(a, TPageRect{0, 0, 80, 40});
  // The 80x40 page has two by two cells, all marked.
  EXPECT_EQ(DirtyCells(*FindDirtyGrid(a)).size(), 4u);
}

TEST_F(DirtyGridTest, ATransformedSpriteRedrawsItsWholeDestinationWhenItsSourceChanges) {
  TPage* front = MakeFront(80, 40);
  TPage* src = CreatePage24(10, 10, false);
  TSprite* s = Place(src, front, 40, 20);
  s->transformable = 1;
  // An arbitrary nonzero value, so that the reset to 0 by the mark can be seen.
  s->buffer_time = 77;
  MarkDirtyRect(src, TPageRect{0, 0, 1, 1});
  // Untransformed, one source pixel would touch a single cell; here all four cells of the front
  // are expected.
  EXPECT_EQ(DirtyCells(*FindDirtyGrid(front)).size(), 4u);
  EXPECT_EQ(s->buffer_time, 0);
}

TEST_F(DirtyGridTest, TheUpdateLockDropsMarksAndFrames) {
  TPage* front = MakeFront(80, 40);
  TPage* src = FilledPage24(10, 10, Px{1, 2, 3});
  TSprite* s = Place(src, front, 0, 0);
  // This uses up earlier marks, so whatever is found later was made under the lock.
  ComposeFrame();
  SetUpdateLockCount(-1);  // a negative count holds too
  MarkDirtyRect(front, TPageRect{0, 0, 80, 40});
  EXPECT_TRUE(DirtyCells(*FindDirtyGrid(front)).empty());
  // Even a forced frame is refused while the lock is held.
  EXPECT_EQ(PaceFrame(true), 0);
  StartSpriteMove(s, 30, 0, 0);
  surface.Clear();
  ComposeFrame();
  EXPECT_EQ(s->x, 30) << "sprites still step";
  EXPECT_TRUE(surface.rects.empty()) << "but nothing is composed";
  SetUpdateLockCount(0);
  // The sprite's move to x 30 was also marked under the lock, so the front is not redrawn for it
  // after the release.
  ComposeFrame();
  EXPECT_TRUE(surface.rects.empty()) << "marks made while locked are lost";
}

TEST_F(DirtyGridTest, FramesAreDueEveryTwelveMilliseconds) {
  EXPECT_EQ(PaceFrame(false), 1);
  Advance(11);
  EXPECT_EQ(PaceFrame(false), 0);
  // Passing true makes a frame due at once and restarts the interval: the next one comes 12 ms
  // after this call, not after the first.
  EXPECT_EQ(PaceFrame(true), 1);
  Advance(11);
  EXPECT_EQ(PaceFrame(false), 0);
  Advance(1);
  EXPECT_EQ(PaceFrame(false), 1);
}

// Each sprite placed on a page adds a use to its grid. Destroying the last one leaves the grid in
// the list until ComposeFrame removes it, so it can still be found in between.
TEST_F(DirtyGridTest, AGridGoesAtTheEndOfTheFrameAfterItsLastSprite) {
  MakeFront(80, 40);
  TPage* off = CreatePage24(40, 20, false);
  TPage* src = CreatePage24(4, 4, false);
  TSprite* a = Place(src, off, 0, 0);
  TSprite* b = Place(src, off, 0, 0);
  EXPECT_EQ(FindDirtyGrid(off)->uses, 2);
  EXPECT_EQ(&DirtyGrids().front(), FindDirtyGrid(off)) << "sprite grids go to the front";
  DestroySprite(a);
  DestroySprite(b);
  EXPECT_NE(FindDirtyGrid(off), nullptr);
  ComposeFrame();
  EXPECT_EQ(FindDirtyGrid(off), nullptr);
  EXPECT_NE(FindDirtyGrid(GetFrontBuffer()), nullptr) << "the front buffer's own use remains";
  TSprite* c = Place(src, off, 0, 0);
  // After this call a grid outlives its last sprite and the following frame.
  KeepAllDirtyGrids();
  DestroySprite(c);
  ComposeFrame();
  EXPECT_NE(FindDirtyGrid(off), nullptr) << "kept";
}

}  // namespace
}  // namespace sorvin::test
