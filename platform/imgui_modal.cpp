#include "platform/imgui_modal.h"

#include <SDL.h>
#include <imgui.h>

#include "platform/exit.h"
#include "platform/imgui_context.h"
#include "platform/window_queue.h"
#include "platform/window_sdl.h"

namespace sorvin {
namespace {

constexpr Uint32 kFrameMs = 16;

// Drains the queue while a panel is open: painting and posted records go on, input and close
// requests were dropped by the poll, and a quit ends the process as the pump would.
void PumpWhileModal() {
  Message m;
  while (PeekMessage(m, /*modal=*/true)) {
    if (m.message == msg::kQuit) QuitProcess(static_cast<int>(static_cast<intptr_t>(m.wParam)));
    if (m.message == msg::kPaint && m.window == GetScreenWindow()) {
      m.window->Validate();  // the panel loop paints it, with the panel on top
      continue;
    }
    DispatchMessage(m);
  }
}

ModalOutcome RunInScreenWindow(ScreenWindow& screen, const ModalPanelDraw& draw) {
  for (;;) {
    PumpWhileModal();
    if (screen.destroyed()) return ModalOutcome::kClosed;
    screen.BeginPaint();
    SendMessage(&screen, msg::kPaint);  // the game picture under the panel
    float w = 0, h = 0;
    bool done = draw(false, &w, &h);
    screen.EndPaint();
    if (done) return ModalOutcome::kDone;
    SDL_Delay(kFrameMs);
  }
}

// ImGui fits a window to its content only within the display, so the window starts large and
// hidden and is shrunk to the panel once the layout has settled.
ModalOutcome RunInOwnWindow(const std::string& caption, const ModalPanelDraw& draw) {
  if (!AcquireVideo(nullptr)) return ModalOutcome::kNoScreen;
  SDL_Window* win = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800,
                                     600, SDL_WINDOW_HIDDEN);
  SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
  if (!ren) {
    if (win) SDL_DestroyWindow(win);
    ReleaseVideo();
    return ModalOutcome::kNoScreen;
  }
  ModalOutcome outcome = ModalOutcome::kDone;
  {
    ImGuiLayer layer(win, ren);
    Uint32 id = SDL_GetWindowID(win);
    bool done = false;
    for (int frame = 0; !done; ++frame) {
      PumpWhileModal();
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_DROPFILE) SDL_free(e.drop.file);
        bool closed =
            e.type == SDL_WINDOWEVENT && e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_CLOSE;
        if (closed || e.type == SDL_QUIT) {
          outcome = ModalOutcome::kClosed;
          done = true;
        }
        layer.ProcessEvent(e);
      }
      if (done) break;
      SDL_SetRenderDrawColor(ren, 240, 240, 240, 255);
      SDL_RenderClear(ren);
      layer.NewFrame();
      float w = 0, h = 0;
      done = draw(true, &w, &h);
      layer.Render();
      SDL_RenderPresent(ren);
      if (frame == 2) {
        SDL_SetWindowSize(win, static_cast<int>(w), static_cast<int>(h));
        SDL_SetWindowPosition(win, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        SDL_ShowWindow(win);
        SDL_RaiseWindow(win);
      }
      if (!done) SDL_Delay(kFrameMs);
    }
  }
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
  ReleaseVideo();
  return outcome;
}

}  // namespace

void PlaceModalPanel(bool fill) {
  ImGuiIO& io = ImGui::GetIO();
  if (fill)
    ImGui::SetNextWindowPos(ImVec2(0, 0));
  else
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
}

int ModalPanelFlags(bool fill) {
  ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
  if (fill) flags |= ImGuiWindowFlags_NoTitleBar;
  return flags;
}

ModalOutcome RunModalPanel(const std::string& caption_utf8, const ModalPanelDraw& draw) {
  // Start-up can ask between making the main window and showing it: a panel drawn into a
  // hidden window would wait for an answer nobody can see.
  auto* screen = static_cast<ScreenWindow*>(GetScreenWindow());
  if (screen && screen->sdl_window() && (SDL_GetWindowFlags(screen->sdl_window()) & SDL_WINDOW_SHOWN))
    return RunInScreenWindow(*screen, draw);
  return RunInOwnWindow(caption_utf8, draw);
}

}  // namespace sorvin
