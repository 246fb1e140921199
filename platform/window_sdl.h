// The SDL-backed screen window. Platform-internal: the ImGui box draws into it.
#pragma once

#include <memory>

#include "platform/event_adapter.h"
#include "platform/imgui_context.h"
#include "platform/window_screen.h"

struct SDL_Window;
struct SDL_Renderer;

namespace sorvin {

class ScreenWindow : public Window {
 public:
  ScreenWindow(WindowProc proc, std::string title, SDL_Window* window, SDL_Renderer* renderer);
  ~ScreenWindow() override;

  void SetTitle(std::string_view title_cp932) override;
  void Raise() override;
  void AcceptDroppedFiles(bool on) override;
  void BeginPaint() override;
  void EndPaint() override;
  void PollEvents(bool modal) override;

  SDL_Window* sdl_window() { return window_; }
  ImGuiLayer& imgui() { return *imgui_; }
  EventAdapter& adapter() { return adapter_; }

 protected:
  void ReleaseScreen() override;

 private:
  // Whether a record reaches the queue: ImGui's wants and an open box withhold input.
  bool Passes(const Message& m, bool modal);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::unique_ptr<ImGuiLayer> imgui_;
  EventAdapter adapter_;
  bool modal_ = false;  // a box is open: the menu bar takes no clicks
  bool menu_wants_frames_ = false;
  uint32_t last_paint_ms_ = 0;
};

// Starts SDL's video part (counted; balanced by ReleaseVideo). False with SDL's reason on error.
bool AcquireVideo(std::string* error);
void ReleaseVideo();

}  // namespace sorvin
