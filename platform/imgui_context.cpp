#include "platform/imgui_context.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <cfloat>

#include "platform/imgui_font.h"
#include "platform/input_devices.h"

namespace sorvin {

ImGuiLayer::ImGuiLayer(SDL_Window* window, SDL_Renderer* renderer) : renderer_(renderer) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the UI layout is kept between runs
  io.LogFilename = nullptr;
  ImGui::StyleColorsLight();
  ImGui_ImplSDL2_InitForSDLRenderer(window);
  ImGui_ImplSDLRenderer_Init(renderer);
  if (previous) ImGui::SetCurrentContext(previous);
}

ImGuiLayer::~ImGuiLayer() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
  ImGui::SetCurrentContext(previous != context_ ? previous : nullptr);
}

void ImGuiLayer::MakeCurrent() { ImGui::SetCurrentContext(context_); }

void ImGuiLayer::ProcessEvent(const SDL_Event& e) {
  MakeCurrent();
  ImGui_ImplSDL2_ProcessEvent(&e);
}

bool ImGuiLayer::WantsMouse() {
  MakeCurrent();
  return ImGui::GetIO().WantCaptureMouse;
}

bool ImGuiLayer::WantsKeyboard() {
  MakeCurrent();
  return ImGui::GetIO().WantCaptureKeyboard;
}

void ImGuiLayer::NewFrame() {
  MakeCurrent();
  // The backend captures the mouse while an ImGui button is held; the engine's own capture
  // (kept by SDL) must survive that, so it is put back afterwards.
  bool engine_capture = (SDL_GetWindowFlags(SDL_GetMouseFocus()) & SDL_WINDOW_MOUSE_CAPTURE) != 0;
  // The backend shows the cursor in every frame unless told not to touch it: while the engine
  // hides it (the scripts draw their own), ImGui's cursor shapes wait.
  ImGuiIO& io = ImGui::GetIO();
  if (IsSystemCursorHidden())
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  else
    io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
  const bool new_atlas = UpdateUiFontAtlas(io, font_);
  if (new_atlas) ImGui_ImplSDLRenderer_DestroyFontsTexture();
  ImGui_ImplSDLRenderer_NewFrame();  // makes the font texture when there is none
  if (new_atlas) io.Fonts->ClearTexData();
  ImGui_ImplSDL2_NewFrame();
  if (engine_capture) SDL_CaptureMouse(SDL_TRUE);
  MapToLogicalSize();
  ImGui::NewFrame();
}

void ImGuiLayer::MapToLogicalSize() {
  int w = 0, h = 0;
  SDL_RenderGetLogicalSize(renderer_, &w, &h);
  if (w <= 0 || h <= 0) return;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  if (io.MousePos.x == -FLT_MAX) return;
  float x = 0, y = 0;
  SDL_RenderWindowToLogical(renderer_, static_cast<int>(io.MousePos.x), static_cast<int>(io.MousePos.y), &x,
                            &y);
  io.MousePos = ImVec2(x, y);
}

int ImGuiLayer::MenuBarHeight() {
  MakeCurrent();
  ImGuiIO& io = ImGui::GetIO();
  // The atlas may not be built yet; the font's configured size is known from the start.
  float font = io.Fonts->ConfigData.empty() ? 13.0f : io.Fonts->ConfigData[0].SizePixels;
  return static_cast<int>(font + ImGui::GetStyle().FramePadding.y * 2.0f);
}

void ImGuiLayer::Render() {
  MakeCurrent();
  ImGui::Render();
  // Something was drawn with the stand-in face: the next frame has the real one.
  if (ImGui::GetDrawData()->TotalVtxCount > 0) font_.face_wanted = true;
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace sorvin
