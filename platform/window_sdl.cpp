/*
 * Runs the SDL window behind the game: opens it with its renderer, turns SDL events into queued
 * messages and brackets each paint. OpenScreenWindow takes a count on SDL's video part that
 * ReleaseScreen gives back; the constructor enters the object in g_screen and ReleaseScreen takes
 * it out. PollEvents shows the window's events to ImGui, then to the adapter, and posts the
 * records that Passes lets through. BeginPaint starts the ImGui frame that EndPaint renders, so
 * the two must be called as a pair.
 */
#include "platform/window_sdl.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/menu_bar.h"
#include "platform/status_strip.h"
#include "platform/text_encoding.h"
#include "platform/window_queue.h"

namespace sorvin {
namespace {
// Not owned: the constructor sets it, and ReleaseScreen clears it before the SDL window is
// destroyed.
ScreenWindow* g_screen = nullptr;
constexpr Uint32 kMenuFrameMs = 16;
// Kept outside the window, so a height set before opening still reaches the adapter through the
// constructor.
int g_menu_bar_height = 0;
}  // namespace

bool AcquireVideo(std::string* error) {
  // SDL_QUIT must come only from signals: closing the window is the kClose path.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  if (error) *error = SDL_GetError();
  return false;
}

void ReleaseVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

bool IsDummyVideoDriver() {
  // SDL has no current driver until its video part runs, so before that the environment variable
  // that selects one is read. An unset variable gives null, which counts as not dummy.
  const char* driver =
      SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : SDL_getenv("SDL_VIDEODRIVER");
  return driver && SDL_strcasecmp(driver, "dummy") == 0;
}

std::unique_ptr<Window> OpenScreenWindow(WindowProc proc, const ScreenWindowOptions& o, std::string* error) {
  if (g_screen) {
    if (error) *error = "the screen window is open already";
    return nullptr;
  }
  if (!AcquireVideo(error)) return nullptr;
  Uint32 flags = o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* w = SDL_CreateWindow(Cp932ToUtf8Lossy(o.title).c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, o.client_width, o.client_height, flags);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
  // A null renderer stands for either failure, as none is created without a window. The error text
  // is copied before the clean-up calls, which could replace it.
  if (!r) {
    if (error) *error = SDL_GetError();
    if (w) SDL_DestroyWindow(w);
    ReleaseVideo();
    return nullptr;
  }
  // From here the ScreenWindow is responsible for w and r and for the video count; the failure
  // path above has to undo them by hand.
  auto screen = std::make_unique<ScreenWindow>(proc, o.title, w, r);
  // The bar's height follows from the UI font, known once the ImGui layer exists.
  SetPlannedMenuBarHeight(screen->imgui().MenuBarHeight());
  // The bar takes its room on top of the requested height: with 480 asked for and a bar of 20
  // pixels the window becomes 500 high.
  if (GetScreenMenu()) SDL_SetWindowSize(w, o.client_width, o.client_height + GetScreenMenuBarHeight());
  screen->Invalidate();
  return screen;
}

Window* GetScreenWindow() { return g_screen; }

int GetScreenMenuBarHeight() { return g_menu_bar_height; }

void SetScreenMenuBarHeight(int pixels) {
  g_menu_bar_height = pixels;
  if (g_screen) g_screen->adapter().set_menu_bar_height(pixels);
}

ScreenWindow::ScreenWindow(WindowProc proc, std::string title, SDL_Window* window, SDL_Renderer* renderer)
    : Window(proc, std::move(title)),
      window_(window),
      renderer_(renderer),
      imgui_(std::make_unique<ImGuiLayer>(window, renderer)) {
  adapter_.set_menu_bar_height(g_menu_bar_height);
  SDL_StartTextInput();
  AcceptDroppedFiles(false);  // the scripts turn drops on
  g_screen = this;
}

// SDL keeps this state per event type, not per window, and does not queue events of a disabled
// type.
void ScreenWindow::AcceptDroppedFiles(bool on) {
  for (uint32_t type : {SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE})
    SDL_EventState(type, on ? SDL_ENABLE : SDL_DISABLE);
}

ScreenWindow::~ScreenWindow() { ReleaseScreen(); }

// Reached from the destructor too, so the test of window_ makes a second call do nothing and the
// video count is given back once. The ImGui layer goes first because it was built on the renderer
// and window destroyed after it.
void ScreenWindow::ReleaseScreen() {
  if (!window_) return;
  if (g_screen == this) g_screen = nullptr;
  imgui_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  ReleaseVideo();
}

void ScreenWindow::SetTitle(std::string_view title_cp932) {
  Window::SetTitle(title_cp932);
  if (window_) SDL_SetWindowTitle(window_, Cp932ToUtf8Lossy(title_cp932).c_str());
}

void ScreenWindow::Raise() {
  if (window_) SDL_RaiseWindow(window_);
}

void ScreenWindow::BeginPaint() {
  if (!window_) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  imgui_->NewFrame();
}

void ScreenWindow::EndPaint() {
  if (!window_) return;
  DrawStatusStrip();
  // Drawn before Render so that the bar is part of this frame. The result and the time taken next
  // tell PollEvents whether and when an open menu needs another paint.
  menu_wants_frames_ = DrawScreenMenuBar(this, modal_);
  last_paint_ms_ = SDL_GetTicks();
  imgui_->Render();
  SDL_RenderPresent(renderer_);
}

// With a box open, input and kClose are withheld whatever ImGui wants. Otherwise only the mouse
// range and the key range depend on ImGui, each on its own want.
bool ScreenWindow::Passes(const Message& m, bool modal) {
  if (modal) return !msg::IsInputMessage(m.message) && m.message != msg::kClose;
  if (m.message >= msg::kMouseMove && m.message <= 0x020E) return !imgui_->WantsMouse();
  if (m.message >= msg::kKeyDown && m.message <= 0x0109) return !imgui_->WantsKeyboard();
  return true;
}

void ScreenWindow::PollEvents(bool modal) {
  if (!window_) return;
  modal_ = modal;
  Uint32 id = SDL_GetWindowID(window_);
  SDL_Event e;
  std::vector<Message> records;
  // window_ is tested again on each round, so the loop ends if handling an event has released the
  // window.
  while (window_ && SDL_PollEvent(&e)) {
    // Events of other windows (none while the screen window is open) are dropped.
    Uint32 event_window = 0;
    switch (e.type) {
      case SDL_WINDOWEVENT:
        event_window = e.window.windowID;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        event_window = e.key.windowID;
        break;
      case SDL_MOUSEMOTION:
        event_window = e.motion.windowID;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        event_window = e.button.windowID;
        break;
      default:
        // Event types not listed above count as this window's own.
        event_window = id;
        break;
    }
    // An id of 0 means the event belongs to no particular window, and it is let through.
    if (event_window != id && event_window != 0) {
      if (e.type == SDL_DROPFILE) SDL_free(e.drop.file);
      continue;
    }
    imgui_->ProcessEvent(e);
    // ImGui draws only in paints: the bar needs one to follow the mouse over it.
    if (e.type == SDL_MOUSEMOTION && IsScreenMenuShown() && e.motion.y < PlannedMenuBarHeight()) Invalidate();
    records.clear();
    adapter_.Translate(e, this, records);
    for (Message& m : records)
      if (Passes(m, modal)) PostMessage(std::move(m));
  }
  // An open menu is redrawn at a steady rate, never from inside a paint: a paint that asked for
  // the next one at once would keep the pump from ever returning.
  if (ScreenMenuChangedSinceDrawn() ||
      (menu_wants_frames_ && SDL_GetTicks() - last_paint_ms_ >= kMenuFrameMs))
    Invalidate();
}

}  // namespace sorvin
