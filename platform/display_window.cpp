/*
 * Carries out screen-mode requests on the SDL window behind the screen window, which is looked up
 * afresh for each request; display queries fall back to display 0 when there is none. A
 * full-screen change goes to SDL first, then to the letterbox, and then everything is marked for
 * redrawing. Callers reach all this through the installed ops object.
 */
#include "platform/display_window.h"

#include <SDL.h>

#include "platform/menu_bar.h"
#include "platform/screen_texture.h"
#include "platform/window_sdl.h"

namespace sorvin {
namespace {

SDL_Window* ScreenSdlWindow() {
  auto* screen = static_cast<ScreenWindow*>(GetScreenWindow());
  return screen ? screen->sdl_window() : nullptr;
}

// SDL reports failure as a negative index, which is also turned into display 0.
int DisplayOf(SDL_Window* w) {
  int index = w ? SDL_GetWindowDisplayIndex(w) : 0;
  return index < 0 ? 0 : index;
}

ScreenModeOps g_sdl_ops;
ScreenModeOps* g_ops = &g_sdl_ops;

}  // namespace

std::vector<TDisplayMode> ScreenModeOps::DisplayModes() {
  // QueryDisplayModes would start the video system by itself; this check returns an empty list
  // instead.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return {};
  return QueryDisplayModes(DisplayOf(ScreenSdlWindow()));
}

bool ScreenModeOps::EnterFullScreen(int32_t canvas_w, int32_t canvas_h) {
  SDL_Window* w = ScreenSdlWindow();
  if (!w || SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
  // Reached only after SDL has accepted the switch, so a refusal leaves the picture's layout as it
  // was.
  SetScreenLetterbox(canvas_w, canvas_h);
  AddScreenDamageAll();
  GetScreenWindow()->Invalidate();
  return true;
}

void ScreenModeOps::LeaveFullScreen() {
  SDL_Window* w = ScreenSdlWindow();
  if (!w) return;
  SDL_SetWindowFullscreen(w, 0);
  SetScreenLetterbox(0, 0);
  AddScreenDamageAll();
  GetScreenWindow()->Invalidate();
}

bool ScreenModeOps::GetWindowRect(Rect* out) {
  SDL_Window* w = ScreenSdlWindow();
  if (!w) return false;
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &width, &height);
  *out = {x, y, x + width, y + height};
  return true;
}

void ScreenModeOps::SetWindowRect(const Rect& r) {
  SDL_Window* w = ScreenSdlWindow();
  // The desktop flag includes the plain full-screen bit, so the whole mask is compared; a non-zero
  // test would also match exclusive full screen.
  if (!w || (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) return;
  // An empty or inverted rectangle only moves the window: {100, 50, 100, 50} keeps the current
  // size.
  if (r.right > r.left && r.bottom > r.top) SDL_SetWindowSize(w, r.right - r.left, r.bottom - r.top);
  SDL_SetWindowPosition(w, r.left, r.top);
}

bool ScreenModeOps::WorkArea(Rect* out) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(DisplayOf(ScreenSdlWindow()), &r) != 0) return false;
  *out = {r.x, r.y, r.x + r.w, r.y + r.h};
  return true;
}

bool ScreenModeOps::HasKeyboardFocus() {
  SDL_Window* w = ScreenSdlWindow();
  return w && SDL_GetKeyboardFocus() == w;
}

void ScreenModeOps::RestoreWindow() {
  if (SDL_Window* w = ScreenSdlWindow()) SDL_RestoreWindow(w);
}

void ScreenModeOps::SetTextInput(bool on) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // An active input method swallows key-downs, so the game runs with text input off.
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

int32_t ScreenModeOps::MenuBarHeight() { return PlannedMenuBarHeight(); }

void ScreenModeOps::ShowMenuBar(bool shown, bool full_screen) { SetScreenMenuShown(shown, full_screen); }

ScreenModeOps* SetScreenModeOps(ScreenModeOps* ops) {
  ScreenModeOps* previous = g_ops;
  g_ops = ops ? ops : &g_sdl_ops;
  return previous;
}

ScreenModeOps& GetScreenModeOps() { return *g_ops; }

}  // namespace sorvin
