// The screen window under SDL's dummy driver with a menu: the bar's height is planned into the
// window, and desktop full screen with the letterbox can be entered and left while painting.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/display_window.h"
#include "platform/menu_bar.h"
#include "platform/text_encoding.h"
#include "platform/window_queue.h"
#include "platform/window_sdl.h"

namespace sorvin {
namespace {

// Answers with 0 and does not call DefWindowProc, so messages sent to this window get no default
// handling.
LResult Quiet(Window*, uint32_t, WParam, LParam) { return 0; }

void PaintOnce(Window* w) {
  w->BeginPaint();
  w->EndPaint();
}

TEST(ScreenModeWindowTest, TheMenuBarSitsAboveTheGameAreaAndFullScreenToggles) {
  ClearMessageQueueForTesting();
  Menu menu;
  menu.Load({MenuPopup(Jp("ファイル(&F)"), {MenuCommand(40001, Jp("終了(&X)\tAlt+F4"))})});
  // Set before the window opens, since the bar's height enters the window size. The menu is a
  // local, so the pointer is cleared again at the end of the test.
  SetScreenMenu(&menu);
  std::string error;
  auto window = OpenScreenWindow(Quiet, ScreenWindowOptions{Jp("テスト"), 320, 240}, &error);
  ASSERT_NE(window, nullptr) << error;
  auto* screen = static_cast<ScreenWindow*>(window.get());
  int bar = PlannedMenuBarHeight();
  EXPECT_GT(bar, 10);
  EXPECT_EQ(GetScreenMenuBarHeight(), bar);
  int w = 0, h = 0;
  SDL_GetWindowSize(screen->sdl_window(), &w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240 + bar);

  ScreenModeOps& ops = GetScreenModeOps();
  EXPECT_FALSE(ops.DisplayModes().empty());
  // Entering full screen may be refused, so these checks depend on it; the windowed checks further
  // down run either way.
  if (ops.EnterFullScreen(960, 600)) {
    ops.ShowMenuBar(false, true);
    EXPECT_EQ(GetScreenMenuBarHeight(), 0) << "in full screen the bar lies over the picture";
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(SDL_GetRenderer(screen->sdl_window()), &lw, &lh);
    EXPECT_EQ(lw, 960);
    EXPECT_EQ(lh, 600);
    PaintOnce(window.get());
    ops.ShowMenuBar(true, true);
    PaintOnce(window.get());
    ops.LeaveFullScreen();
    SDL_RenderGetLogicalSize(SDL_GetRenderer(screen->sdl_window()), &lw, &lh);
    // SDL reports 0 when no logical size is set, so the letterbox scaling is off again.
    EXPECT_EQ(lw, 0);
  }
  // Back in the window the bar takes its own height again, unlike in full screen, where it
  // reported 0.
  ops.ShowMenuBar(true, false);
  EXPECT_EQ(GetScreenMenuBarHeight(), bar);
  PaintOnce(window.get());
  window.reset();
  SetScreenMenu(nullptr);
  ClearMessageQueueForTesting();
}

}  // namespace
}  // namespace sorvin
