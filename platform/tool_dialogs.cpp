/*
 * Runs a modal dialog with its own SDL window, renderer and ImGui layer, blocking until the
 * caller's callback accepts a command. Each pass of the loop drains the events, draws the picture
 * with the controls over it, presents the frame and then hands at most one command to the
 * callback. Check boxes write straight into the caller's spec, so the callback can read their
 * current state.
 */
#include "platform/tool_dialogs.h"

#include <SDL.h>
#include <imgui.h>

#include "platform/imgui_context.h"
#include "platform/text_encoding.h"
#include "platform/window_screen.h"
#include "platform/window_sdl.h"

namespace sorvin {
namespace {

// The pause after each frame, which holds the loop to about 62 passes a second at most.
constexpr Uint32 kFrameMs = 16;

// The window an event belongs to; 0 for events of no window.
Uint32 EventWindowId(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return e.key.windowID;
    case SDL_TEXTINPUT:
      return e.text.windowID;
    case SDL_MOUSEMOTION:
      return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return e.button.windowID;
    case SDL_MOUSEWHEEL:
      return e.wheel.windowID;
    default:
      return 0;
  }
}

// Copies the pixels once, before the loop starts; stride is the byte distance between rows. Null,
// for no picture or a failed creation, makes the loop leave the picture out.
SDL_Texture* MakePictureTexture(SDL_Renderer* ren, const ToolDialogPicture& p) {
  if (!p.bgr || p.width <= 0 || p.height <= 0) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(ren, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
  if (t) SDL_UpdateTexture(t, nullptr, p.bgr, p.stride);
  return t;
}

// One frame of the dialog's controls; the id of a chosen button, else 0.
int32_t DrawControls(ToolDialogSpec& spec) {
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(spec.width), static_cast<float>(spec.height)));
  // Covers the whole dialog and has no background, so the picture rendered before it stays
  // visible.
  ImGui::Begin("###sorvin_tool_dialog", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
  if (spec.font_pixels > 0) ImGui::SetWindowFontScale(spec.font_pixels / ImGui::GetFontSize());
  for (const auto& t : spec.texts) {
    ImGui::SetCursorPos(ImVec2(static_cast<float>(t.x), static_cast<float>(t.y)));
    // The wrap position is an x in the window, not a width: a text at x 20 with w 200 wraps at
    // 220.
    ImGui::PushTextWrapPos(static_cast<float>(t.x + t.w));
    ImGui::TextUnformatted(Cp932ToUtf8Lossy(t.text).c_str());
    ImGui::PopTextWrapPos();
  }
  int i = 0;
  for (auto& c : spec.checks) {
    ImGui::SetCursorPos(ImVec2(static_cast<float>(c.x), static_cast<float>(c.y)));
    // ImGui hides what follows ## but counts it in the control's identity, so boxes with equal
    // labels stay distinct.
    ImGui::Checkbox((Cp932ToUtf8Lossy(c.label) + "##check" + std::to_string(i++)).c_str(), &c.checked);
  }
  int32_t chosen = 0;
  for (const auto& b : spec.buttons) {
    ImGui::SetCursorPos(ImVec2(static_cast<float>(b.x), static_cast<float>(b.y)));
    std::string label = Cp932ToUtf8Lossy(b.label) + "##" + std::to_string(b.id);
    if (ImGui::Button(label.c_str(), ImVec2(static_cast<float>(b.w), static_cast<float>(b.h)))) chosen = b.id;
  }
  // Without key repeat, so holding Enter gives one command. It overrides a button clicked in the
  // same frame.
  if (spec.default_button && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false)) {
    chosen = spec.default_button;
  }
  ImGui::End();
  return chosen;
}

}  // namespace

bool RunToolDialog(ToolDialogSpec& spec, const std::function<bool(int32_t command)>& on_command) {
  if (IsDummyVideoDriver() || !AcquireVideo(nullptr)) return false;
  // Asked again once video is up, so that a dummy driver that shows only now also ends without a
  // window.
  if (IsDummyVideoDriver()) {
    ReleaseVideo();
    return false;
  }
  SDL_Window* w = SDL_CreateWindow(Cp932ToUtf8Lossy(spec.title).c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, spec.width, spec.height, SDL_WINDOW_SHOWN);
  SDL_Renderer* ren = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
  if (!ren) {
    if (w) SDL_DestroyWindow(w);
    ReleaseVideo();
    return false;
  }
  SDL_Texture* picture = MakePictureTexture(ren, spec.picture);
  {
    ImGuiLayer layer(w, ren);
    Uint32 id = SDL_GetWindowID(w);
    for (bool done = false; !done;) {
      int32_t command = 0;
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        // SDL leaves the dropped file's name to the receiver to free, and the dialog has no use
        // for it.
        if (e.type == SDL_DROPFILE) SDL_free(e.drop.file);
        Uint32 target = EventWindowId(e);
        // Events of other windows are taken off the shared queue and dropped; those of no window,
        // such as SDL_QUIT, go on.
        if (target && target != id) continue;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) command = kToolDialogClose;
        if (e.type == SDL_QUIT) command = kToolDialogClose;
        layer.ProcessEvent(e);
      }
      SDL_SetRenderDrawColor(ren, 240, 240, 240, 255);
      SDL_RenderClear(ren);
      if (picture) {
        SDL_Rect dst{spec.picture.x, spec.picture.y, spec.picture.width, spec.picture.height};
        SDL_RenderCopy(ren, picture, nullptr, &dst);
      }
      layer.NewFrame();
      // A button chosen in this frame replaces a close request found among its events, as one
      // command is kept per pass.
      if (int32_t chosen = DrawControls(spec)) command = chosen;
      layer.Render();
      SDL_RenderPresent(ren);
      // The command runs between frames: it may open windows of its own (boxes, confirmation).
      if (command) done = on_command(command);
      SDL_Delay(kFrameMs);
    }
  }
  if (picture) SDL_DestroyTexture(picture);
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(w);
  ReleaseVideo();
  return true;
}

}  // namespace sorvin
