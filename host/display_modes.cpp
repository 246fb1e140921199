/*
 * Holds the screen-mode and menu bar reveal state and moves the main window between windowed and
 * full screen through GetScreenModeOps(). SetScreenSize picks the canvas size and ends in
 * ComputeWindowRects, whose first run also installs ScreenModeHook. SwitchFullScreen and
 * DropToWindow then run the enter or leave steps, which rely on those rectangles and finish in
 * ApplyMenuBarLayout. The full flag decides which branch most of the layout code takes, so it is
 * set before the bar is laid out.
 */
#include "host/display_modes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/settings_env.h"
#include "host/settings_links.h"
#include "platform/clock.h"
#include "platform/display_window.h"

namespace sorvin {
namespace {

constexpr int32_t kSearchStart = 10000;

TScreenModeState g_mode;
TMenuBarReveal g_reveal;
void (*g_set_margins)(int32_t, int32_t) = nullptr;

void SetMargins(int32_t x, int32_t y) {
  if (g_set_margins) g_set_margins(x, y);
}

int32_t CanvasHeight() { return g_mode.full_h + g_mode.status_allowance; }

int32_t WindowedClientHeight() {
  return GetScreenModeOps().MenuBarHeight() + g_mode.game_h + g_mode.status_allowance;
}

struct TSearchSize {
  int32_t w, h;
};

// The smallest mode of an aspect class preferred by the wide class that holds w x h.
TSearchSize SearchFullScreenSize(int32_t w, int32_t h) {
  // Rows are indexed by wide_class and -1 ends a row. Class 0 therefore searches nothing and gets
  // w x h back, while 1 and 2 try the same two aspect classes in opposite order.
  static constexpr int32_t kPrefs[3][2] = {{-1, -1}, {1, 2}, {2, 1}};
  int32_t cls = std::clamp(g_mode.wide_class, 0, 2);
  std::vector<TDisplayMode> modes = GetScreenModeOps().DisplayModes();
  for (int32_t tried : kPrefs[cls]) {
    if (tried < 0) break;
    TSearchSize best{kSearchStart, kSearchStart};
    // Tells a real match from the start value; without it a class with no fitting mode would
    // answer 10000 x 10000.
    bool kept = false;
    for (const TDisplayMode& m : modes) {
      if (m.bits < 15 || AspectClassOf(m.width, m.height) != tried || m.width < w || m.height < h) continue;
      // Both sides must be no larger than the best so far, so a narrower but taller mode is passed
      // over.
      if (m.width <= best.w && m.height <= best.h) {
        best = {m.width, m.height};
        kept = true;
      }
    }
    if (kept) return best;
  }
  return {w, h};
}

// False while no product-mode link is set, so the refusal message needs an explicit "not product"
// answer.
bool Development() {
  auto product = GetSettingsLinks().is_product_mode;
  return product && !product();
}

bool TryCanvas(int32_t w, int32_t h) {
  return w > 0 && h > 0 && GetScreenModeOps().EnterFullScreen(w, h + g_mode.status_allowance);
}

bool GoodBits(int32_t bits) { return bits == 16 || bits == 24 || bits == 32; }

void ClearFullScreen() {
  g_mode.full = 0;
  SetMenuBarRevealActive(0);
}

void SaveWindowRect() {
  Rect r;
  if (GetScreenModeOps().GetWindowRect(&r)) g_mode.saved = r;
}

// The window back at its place from before full screen, at the windowed size.
void RestoreSavedPlace() {
  // Only the saved corner is used. Saved at (100, 50) with an 800 x 620 windowed size gives (100,
  // 50, 900, 670), so a game size changed during full screen still applies.
  Rect r = g_mode.saved;
  r.right = r.left + (g_mode.windowed.right - g_mode.windowed.left);
  r.bottom = r.top + (g_mode.windowed.bottom - g_mode.windowed.top);
  GetScreenModeOps().SetWindowRect(r);
}

void EnterFullScreenSteps() {
  // A second entry would overwrite the saved window place with the full-screen one.
  if (g_mode.full) return;
  SaveWindowRect();
  SaveOtherWindows();
  DisableIme();
  // With frequency and bits both 0, the defaults, this fails without trying any mode, and the
  // TryCanvas below does the work.
  bool ok = ChangeDisplayMode() == 0;
  // There is no palette display here, so the 24/32/16 attempts would only repeat the size.
  if (!ok) ok = TryCanvas(g_mode.full_w, g_mode.full_h);
  if (ok) {
    g_reveal.shown = 0;
    g_mode.full = 1;
    SetMenuBarRevealActive(1);
    // Minus half the spare space on each axis: a 960 x 600 canvas with an 800 x 600 game gives
    // (-80, 0).
    SetMargins(-(g_mode.full_w - g_mode.game_w) / 2, -(g_mode.full_h - g_mode.game_h) / 2);
  } else {
    GetScreenModeOps().SetWindowRect(g_mode.windowed);
    RestoreSavedPlace();
    ClearFullScreen();
    if (Development()) std::fprintf(stderr, "full screen %dx%d refused\n", g_mode.full_w, g_mode.full_h);
  }
  ApplyMenuBarLayout();
}

void LeaveFullScreenSteps(bool run_topmost) {
  if (!g_mode.full) return;
  if (run_topmost && g_mode.topmost) g_mode.topmost(-1);
  GetScreenModeOps().LeaveFullScreen();
  DisableIme();
  // Must come before ApplyMenuBarLayout, which would otherwise lay the bar out for full screen.
  ClearFullScreen();
  SetMargins(0, 0);
  RestoreOtherWindows();
  // The other windows' placements once brought this one back too; here it is done by hand.
  RestoreSavedPlace();
  ApplyMenuBarLayout();
}

}  // namespace

const TScreenModeState& GetScreenModeState() { return g_mode; }
const TMenuBarReveal& GetMenuBarReveal() { return g_reveal; }

void SetScreenMarginLink(void (*set_margins)(int32_t, int32_t)) { g_set_margins = set_margins; }

void SetScreenSize(int32_t w, int32_t h, bool with_status_bar) {
  g_mode.game_w = w;
  g_mode.game_h = h;
  g_mode.full_w = FindFullScreenWidth(w, h);
  g_mode.full_h = FindFullScreenHeight(w, h);
  // The status strip is one UI line and a margin tall.
  g_mode.status_allowance = with_status_bar ? GetScreenModeOps().MenuBarHeight() + 8 : 0;
  // Last, because the rectangles are built from the sizes and status allowance set above.
  ComputeWindowRects();
}

void SetFullScreenWideClass(int32_t cls) { g_mode.wide_class = cls; }
void SetFullScreenWidth(int32_t w) { g_mode.preset_w = w; }
void SetFullScreenHeight(int32_t h) { g_mode.preset_h = h; }

void SetFullScreenFormat(int32_t frequency, int32_t bits) {
  g_mode.frequency = frequency;
  g_mode.bits = bits;
}

int32_t FindFullScreenWidth(int32_t w, int32_t h) {
  // The search result is stored as the preset, so later calls return it whatever w and h are,
  // until the preset is set to 0 again.
  if (!g_mode.preset_w) g_mode.preset_w = SearchFullScreenSize(w, h).w;
  return g_mode.preset_w;
}

int32_t FindFullScreenHeight(int32_t w, int32_t h) {
  if (!g_mode.preset_h) g_mode.preset_h = SearchFullScreenSize(w, h).h;
  return g_mode.preset_h;
}

void ComputeWindowRects() {
  Rect now{0, 0, 0, 0};
  GetScreenModeOps().GetWindowRect(&now);
  // In full screen the window's own rectangle is not its windowed place, so the corner comes from
  // the one saved on entry.
  if (g_mode.full) now = g_mode.saved;
  g_mode.windowed = {now.left, now.top, now.left + g_mode.game_w, now.top + WindowedClientHeight()};
  // In full screen the bar lies over the canvas, so both rectangles are the canvas.
  g_mode.full_no_menu = {0, 0, g_mode.full_w, CanvasHeight()};
  g_mode.full_menu = g_mode.full_no_menu;
  // The hook is added on the first call only; it also checks this flag before forcing the window
  // back to size.
  if (!g_mode.rects_ready) {
    g_mode.rects_ready = 1;
    AddWindowHook(ScreenModeHook);
  }
}

void ApplyWindowedRect() {
  if (g_mode.full) {
    // A new game size in full screen: a new canvas, the picture centred again.
    TryCanvas(g_mode.full_w, g_mode.full_h);
    SetMargins(-(g_mode.full_w - g_mode.game_w) / 2, -(g_mode.full_h - g_mode.game_h) / 2);
    return;
  }
  // The corner dates from the last ComputeWindowRects, so that must run first for a moved window
  // to stay where it is.
  GetScreenModeOps().SetWindowRect(g_mode.windowed);
}

void SetFullScreen(int32_t on) {
  // Leaving, or failing to enter, sizes the window from these rectangles, so they are refreshed
  // before the switch.
  ComputeWindowRects();
  PumpMessages();
  SwitchFullScreen(on);
  PumpMessages();
}

void SwitchFullScreen(int32_t on) {
  if (on)
    EnterFullScreenSteps();
  else
    LeaveFullScreenSteps(true);
}

// Leaves without the topmost callback. The argument is ignored and the result is 1 even when
// already windowed.
int32_t DropToWindow(int32_t) {
  LeaveFullScreenSteps(false);
  return 1;
}

int32_t ChangeDisplayMode() {
  // Returns 0 for success. A non-zero frequency only skips the bits check; neither value is passed
  // on to the mode switch.
  if (g_mode.frequency) return TryCanvas(g_mode.full_w, g_mode.full_h) ? 0 : 1;
  // The searched size, not the preset: a preset of 0 would ask for a 0 x 0 mode.
  if (!GoodBits(g_mode.bits)) return 1;
  return TryCanvas(g_mode.full_w, g_mode.full_h) ? 0 : 1;
}

int32_t ChangeDisplayModeBits(int32_t bits) {
  if (!GoodBits(bits)) return 1;
  return TryCanvas(g_mode.full_w, g_mode.full_h) ? 0 : 1;
}

int32_t IsFullScreen() { return g_mode.full; }

void SetFullScreenHotKey(uint32_t virtual_key) { g_mode.hot_key = virtual_key; }
void SetTopMostCallback(TopMostCallback cb) { g_mode.topmost = cb; }
void SetToWindowCallback(ModeCallback cb) { g_mode.to_window = cb; }
void SetToFullScreenCallback(ModeCallback cb) { g_mode.to_full = cb; }
void SetKeepFullScreenOnFocusLoss(int32_t on) { g_mode.keep_on_focus_loss = on; }

void FitWindowToWorkArea() {
  Rect work;
  if (!GetScreenModeOps().WorkArea(&work) || work.bottom - work.top <= g_mode.game_h) return;
  // The drawn bar never wraps onto a second line, so the client area always has its planned height.
  SetMenuBarHeight(GetScreenModeOps().MenuBarHeight());
}

// Resets the flags without redrawing, so callers follow it with ApplyMenuBarLayout. The height is
// kept.
void SetMenuBarRevealActive(int32_t on) {
  g_reveal.active = on;
  g_reveal.shown = 0;
  g_reveal.offset = 0;
}

int32_t IsMenuBarRevealActive() { return g_reveal.active; }
int32_t IsMenuBarShown() { return g_reveal.shown; }

void ShowMenuBar(int32_t on) {
  if (!g_reveal.active) return;
  int32_t shown = on ? 1 : 0;
  // Also ends the recursion with ApplyMenuBarLayout, which calls back here with 0 when windowed;
  // shown is updated before that call.
  if (g_reveal.shown == shown) return;
  g_reveal.shown = shown;
  g_reveal.offset = shown ? g_reveal.height : 0;
  ApplyMenuBarLayout();
}

void UpdateMenuBarReveal(int32_t, int32_t y) {
  if (!g_reveal.active) return;
  // Opening and closing use different limits so the bar does not flicker: with height 20 it opens
  // at y 0 to 3, stays through y 20 and closes at 21.
  if (g_reveal.shown && y > g_reveal.height)
    ShowMenuBar(0);
  else if (!g_reveal.shown && y < 4)
    ShowMenuBar(1);
}

void SetMenuBarHeight(int32_t height) { g_reveal.height = height; }

void ApplyMenuBarLayout() {
  if (!g_mode.full) {
    ShowMenuBar(0);
    GetScreenModeOps().ShowMenuBar(true, false);
    return;
  }
  GetScreenModeOps().ShowMenuBar(g_reveal.shown != 0, true);
}

void RecordScreenModeToggle(uint32_t now_ms) {
  // A time of 0 is a valid reading, so toggled separately records that a toggle has happened.
  g_mode.last_toggle = now_ms;
  g_mode.toggled = true;
}

void SaveOtherWindows() {}
void RestoreOtherWindows() {}

void DisableIme() { GetScreenModeOps().SetTextInput(false); }
void EnableIme() { GetScreenModeOps().SetTextInput(true); }

TCentredPosition CenterWindow(int32_t w, int32_t h, const Rect* parent, int32_t screen_w, int32_t screen_h,
                              bool keep_on_screen) {
  Rect p = parent ? *parent : Rect{0, 0, screen_w, screen_h};
  // A 400 wide window in a parent from 100 to 900 lands at 100 + (800 - 400) / 2 = 300.
  int64_t x = p.left + (int64_t{p.right - p.left} - w) / 2;
  int64_t y = p.top + (int64_t{p.bottom - p.top} - h) / 2;
  // A 1200 wide window on a 1000 wide screen centres at -100, is pulled to -200 by the right edge,
  // then raised to 0.
  if (keep_on_screen) {
    // The left and top edges win over the right and bottom ones for a window larger than the screen.
    x = std::max<int64_t>(std::min<int64_t>(x, int64_t{screen_w} - w), 0);
    y = std::max<int64_t>(std::min<int64_t>(y, int64_t{screen_h} - h), 0);
  }
  return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

void ResetScreenModeForTesting() {
  g_mode = TScreenModeState{};
  g_reveal = TMenuBarReveal{};
  g_set_margins = nullptr;
}

}  // namespace sorvin
