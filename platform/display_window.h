// What the screen-mode logic asks of the window system: the display modes, desktop full screen
// with the picture letterboxed, the window's place and size, focus, the input method and the
// menu bar's visibility. The SDL version serves the screen window; tests install a fake.
// Rectangles are of the window's client area (menu bar included) in desktop pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display_mode_list.h"
#include "platform/screen_placement.h"

namespace sorvin {

class ScreenModeOps {
 public:
  virtual ~ScreenModeOps() = default;
  virtual std::vector<TDisplayMode> DisplayModes();
  // Desktop full screen, the window's contents laid out at canvas_w x canvas_h and scaled to fit.
  virtual bool EnterFullScreen(int32_t canvas_w, int32_t canvas_h);
  virtual void LeaveFullScreen();
  virtual bool GetWindowRect(Rect* out);
  virtual void SetWindowRect(const Rect& r);
  // The desktop without panels and docks.
  virtual bool WorkArea(Rect* out);
  virtual bool HasKeyboardFocus();
  virtual void RestoreWindow();
  virtual void SetTextInput(bool on);
  // Height of the drawn menu bar (one line of the UI font).
  virtual int32_t MenuBarHeight();
  // Whether the bar is drawn; while drawn in a window the game area starts below it, in full
  // screen it lies over the picture's top rows.
  virtual void ShowMenuBar(bool shown, bool full_screen);
};

// Not owned; nullptr restores the SDL version. Returns the previous one.
ScreenModeOps* SetScreenModeOps(ScreenModeOps* ops);
ScreenModeOps& GetScreenModeOps();

}  // namespace sorvin
