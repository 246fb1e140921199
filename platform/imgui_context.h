// One Dear ImGui context bound to one SDL window and renderer. Platform-internal. The main
// window owns one for its whole life; a box shown before the main window exists makes a
// short-lived one for its own small window.
#pragma once

#include "platform/imgui_font.h"

struct SDL_Window;
struct SDL_Renderer;
struct ImGuiContext;
union SDL_Event;

namespace sorvin {

class ImGuiLayer {
 public:
  ImGuiLayer(SDL_Window* window, SDL_Renderer* renderer);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // Makes this layer's context current (each call below does it too).
  void MakeCurrent();
  void ProcessEvent(const SDL_Event& e);
  // True while an ImGui window wants the mouse or keyboard: those events are not the game's then.
  bool WantsMouse();
  bool WantsKeyboard();
  // Makes the font atlas (and its texture) again first when the UI needs characters it lacks.
  void NewFrame();
  // Draws the frame's ImGui windows into the renderer (the caller presents).
  void Render();
  // One line of the UI font with the frame padding: the height of a main menu bar.
  int MenuBarHeight();

 private:
  // While the renderer letterboxes, ImGui works in the laid-out size, as the picture does.
  void MapToLogicalSize();

  SDL_Renderer* renderer_;
  ImGuiContext* context_;
  TUiFontAtlasState font_;
};

}  // namespace sorvin
