// How the game screen sits in the main window: windowed (window = game screen + menu bar) or
// full screen (desktop full screen, the picture centred by the presenter's margins and the menu
// bar hidden until the mouse touches the top edge). The full-screen size is searched among the
// display modes, preferring the monitor's wide format when asked. Main thread only.
#pragma once

#include <cstdint>

#include "host/main_window.h"
#include "platform/screen_placement.h"

namespace sorvin {

using TopMostCallback = int32_t (*)(int32_t on);  // -1 re-applies
using ModeCallback = void (*)();

struct TScreenModeState {
  int32_t game_w = 800, game_h = 600;
  int32_t full_w = 960, full_h = 600;
  int32_t preset_w = 0, preset_h = 0;  // 0: search
  int32_t wide_class = 0;
  int32_t frequency = 0, bits = 0;
  int32_t full = 0;
  Rect saved, windowed, full_no_menu, full_menu;
  int32_t status_allowance = 0;
  uint32_t hot_key = 0x73;  // F4
  TopMostCallback topmost = nullptr;
  ModeCallback to_window = nullptr, to_full = nullptr;
  int32_t keep_on_focus_loss = 0;
  uint32_t last_toggle = 0;
  bool toggled = false;  // no toggle yet: the first one is never debounced
  int32_t rects_ready = 0;
};

struct TMenuBarReveal {
  int32_t active = 0, shown = 0, offset = 0, height = 0;
};

const TScreenModeState& GetScreenModeState();
const TMenuBarReveal& GetMenuBarReveal();

// The presenter's margins live above the host; start-up links them (no-op until then).
void SetScreenMarginLink(void (*set_margins)(int32_t x, int32_t y));

// Sizes.
void SetScreenSize(int32_t w, int32_t h, bool with_status_bar);
void SetFullScreenWideClass(int32_t cls);
void SetFullScreenWidth(int32_t w);
void SetFullScreenHeight(int32_t h);
void SetFullScreenFormat(int32_t frequency, int32_t bits);
int32_t FindFullScreenWidth(int32_t w, int32_t h);
int32_t FindFullScreenHeight(int32_t w, int32_t h);
void ComputeWindowRects();
// Puts the window at the windowed rectangle's size at its current place (windowed only).
void ApplyWindowedRect();

// Switching.
void SetFullScreen(int32_t on);
void SwitchFullScreen(int32_t on);
int32_t DropToWindow(int32_t restore_display);
int32_t ChangeDisplayMode();
int32_t ChangeDisplayModeBits(int32_t bits);
int32_t IsFullScreen();

void SetFullScreenHotKey(uint32_t virtual_key);
void SetTopMostCallback(TopMostCallback cb);
void SetToWindowCallback(ModeCallback cb);
void SetToFullScreenCallback(ModeCallback cb);
void SetKeepFullScreenOnFocusLoss(int32_t on);

// The menu bar in full screen.
void FitWindowToWorkArea();
void SetMenuBarRevealActive(int32_t on);
int32_t IsMenuBarRevealActive();
int32_t IsMenuBarShown();
void ShowMenuBar(int32_t on);
// Cursor in canvas pixels, after each composed frame while full screen.
void UpdateMenuBarReveal(int32_t x, int32_t y);
void SetMenuBarHeight(int32_t height);
void ApplyMenuBarLayout();

// Other top-level windows are left alone here: the window system forbids or resents it.
void SaveOtherWindows();
void RestoreOtherWindows();

void DisableIme();
void EnableIme();

// The hot key, Alt+Enter, minimise, maximise, focus loss and the menu's opening and closing.
int32_t ScreenModeHook(Window* window, uint32_t message, WParam wParam, LParam lParam);
// The time of a toggle by the hook, for its debounce.
void RecordScreenModeToggle(uint32_t now_ms);

// Test aid: the start state, no callbacks, no links.
void ResetScreenModeForTesting();

}  // namespace sorvin

namespace sorvin {

// Where a w x h window goes when centred on `parent` (null: the screen): the top-left corner,
// kept on a screen_w x screen_h screen when `keep_on_screen`, never left of or above 0.
struct TCentredPosition {
  int32_t x = 0, y = 0;
};
TCentredPosition CenterWindow(int32_t w, int32_t h, const Rect* parent, int32_t screen_w, int32_t screen_h,
                              bool keep_on_screen = true);

}  // namespace sorvin
