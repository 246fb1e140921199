// Sprites, grids and the presenter under a fake clock, with a surface that records what the
// presenter asks of the window. Leaves no sprite, grid, page or view state behind.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "graphics/pages/dirty_grid.h"
#include "graphics/screen/compositor.h"
#include "graphics/screen/screen_view.h"
#include "graphics/sprites/sprite.h"
#include "graphics/sprites/sprite_step.h"
#include "host/main_window.h"
#include "platform/clock.h"
#include "tests/graphics/page_fixture.h"

namespace sorvin::test {

class RecordingSurface : public ScreenSurface {
 public:
  struct FillCall {
    Rect r;
    uint32_t colour;
    bool operator==(const FillCall&) const = default;
  };
  struct BlitCall {
    THandle page;
    int32_t x, y, w, h;
    bool operator==(const BlitCall&) const = default;
  };
  void InvalidateRect(const Rect& r) override { rects.push_back(r); }
  void InvalidateAll() override { ++whole; }
  void Fill(const Rect& r, uint32_t colour) override { fills.push_back({r, colour}); }
  void Blit(const TPage* page, int32_t x, int32_t y, int32_t w, int32_t h) override {
    blits.push_back({page->handle, x, y, w, h});
  }
  void Clear() { *this = RecordingSurface{}; }

  std::vector<Rect> rects;
  int whole = 0;
  std::vector<FillCall> fills;
  std::vector<BlitCall> blits;
};

inline FakeClock& SpriteTestClock() {
  static FakeClock clock{1000};
  return clock;
}

class OnScreenTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    ResetOnScreen();
    SpriteTestClock().Set(1000);
    SetClock(&SpriteTestClock());
    SetSpriteClock([] { return static_cast<int32_t>(SpriteTestClock().NowMs()); });
    SetScreenSurface(&surface);
  }
  void TearDown() override {
    ResetOnScreen();
    SetScreenSurface(nullptr);
    SetSpriteClock(nullptr);
    SetClock(nullptr);
    PageTest::TearDown();
  }
  static void ResetOnScreen() {
    ReleaseSpriteAll();
    FreeAllDirtyGrids();
    ResetScreenViewForTesting();
    SetFrontBuffer(nullptr);
    SetUpdateLockCount(0);
    ResetFramePacing();
    ResetMainWindowForTesting();
  }
  void Advance(uint32_t ms) { SpriteTestClock().Advance(ms); }
  int32_t Now() { return static_cast<int32_t>(SpriteTestClock().NowMs()); }

  // A front buffer with its own grid, as start-up makes it.
  TPage* MakeFront(int w, int h) {
    TPage* f = CreatePage24(w, h, false);
    ShowFrontBuffer(f);
    CreateFrontDirtyGrid(1);
    return f;
  }
  // A plain sprite of the whole page, placed at (x, y).
  TSprite* Place(TPage* src, TPage* dst, int32_t x, int32_t y) {
    TSprite* s = CreateSprite(src, 0, 0, src->width, src->height, dst);
    s->x = x, s->y = y;
    return s;
  }
  static std::vector<int> DirtyCells(const TDirtyGrid& g) {
    std::vector<int> v;
    for (size_t i = 0; i < g.cells.size(); ++i)
      if (g.cells[i]) v.push_back(static_cast<int>(i));
    return v;
  }

  RecordingSurface surface;
};

}  // namespace sorvin::test
