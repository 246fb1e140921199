#include "platform/imgui_boxes.h"

#include <SDL.h>
#include <imgui.h>

#include <optional>
#include <string>

#include "platform/exit.h"
#include "platform/imgui_context.h"
#include "platform/imgui_font.h"
#include "platform/text_encoding.h"
#include "platform/window_queue.h"
#include "platform/window_sdl.h"

namespace sorvin {
namespace {

constexpr Uint32 kFrameMs = 16;

// Draws the box as one ImGui window; sets `answer` when a button (or Enter) is chosen.
// `fill` puts it at the top-left of a window of its own, else centred over the game picture.
void DrawBox(const BoxRequest& r, bool fill, std::optional<BoxAnswer>& answer, ImVec2* size = nullptr) {
  ImGuiIO& io = ImGui::GetIO();
  ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
  if (fill) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    flags |= ImGuiWindowFlags_NoTitleBar;  // the small window's own title bar shows the caption
  } else {
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
  }
  std::string title = Cp932ToUtf8Lossy(r.caption) + "###sorvin_box";
  ImGui::Begin(title.c_str(), nullptr, flags);
  static const char* const kMarks[] = {"", "×", "!", "?"};  // none, stop, exclamation, question
  static const ImVec4 kColours[] = {
      {0, 0, 0, 1}, {0.8f, 0.1f, 0.1f, 1}, {0.8f, 0.6f, 0.0f, 1}, {0.1f, 0.3f, 0.8f, 1}};
  int icon = static_cast<int>(r.icon);
  if (icon > 0) {
    ImGui::TextColored(kColours[icon], "%s", kMarks[icon]);
    ImGui::SameLine();
  }
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 520.0f);
  ImGui::TextUnformatted(Cp932ToUtf8Lossy(r.text).c_str());
  ImGui::PopTextWrapPos();
  ImGui::Spacing();
  BoxButtonLabel labels[2];
  int n = BoxButtonLabels(r.buttons, labels);
  for (int i = 0; i < n; ++i) {
    if (i) ImGui::SameLine();
    if (ImGui::Button(labels[i].label, ImVec2(110, 0))) answer = labels[i].answer;
  }
  // Enter picks the first button, as the default button of a box.
  if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false)) answer = labels[0].answer;
  if (size) *size = ImGui::GetWindowSize();
  ImGui::End();
}

// The atlas holds only what the UI has shown: the box's characters are noted before its first
// frame, so that it never shows a missing glyph.
void NoteBoxTexts(const BoxRequest& r) {
  NoteUiText(Cp932ToUtf8Lossy(r.caption).c_str());
  NoteUiText(Cp932ToUtf8Lossy(r.text).c_str());
  NoteUiText("×!?");
  BoxButtonLabel labels[2];
  const int n = BoxButtonLabels(r.buttons, labels);
  for (int i = 0; i < n; ++i) NoteUiText(labels[i].label);
}

// Drains the queue while a box is open: painting and posted records go on, input and close
// requests were dropped by the poll, and a quit ends the process as the pump would.
void PumpWhileModal() {
  Message m;
  while (PeekMessage(m, /*modal=*/true)) {
    if (m.message == msg::kQuit) QuitProcess(static_cast<int>(static_cast<intptr_t>(m.wParam)));
    if (m.message == msg::kPaint && m.window == GetScreenWindow()) {
      m.window->Validate();  // the box loop paints it, with the box on top
      continue;
    }
    DispatchMessage(m);
  }
}

BoxAnswer ShowInScreenWindow(ScreenWindow& screen, const BoxRequest& r) {
  std::optional<BoxAnswer> answer;
  while (!answer) {
    PumpWhileModal();
    if (screen.destroyed()) return DeclineAnswer(r.buttons);
    screen.BeginPaint();
    SendMessage(&screen, msg::kPaint);  // the game picture under the box
    DrawBox(r, false, answer);
    screen.EndPaint();
    SDL_Delay(kFrameMs);
  }
  return *answer;
}

// Start-up boxes come before the main window: a small window of their own, sized to the box.
// ImGui fits a window to its content only within the display, so the window starts large and
// hidden and is shrunk to the box once the layout has settled.
BoxAnswer ShowInOwnWindow(const BoxRequest& r, BoxBackend& fallback) {
  if (!AcquireVideo(nullptr)) return fallback.Show(r);
  SDL_Window* w = SDL_CreateWindow(Cp932ToUtf8Lossy(r.caption).c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, 800, 600, SDL_WINDOW_HIDDEN);
  SDL_Renderer* ren = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
  if (!ren) {
    if (w) SDL_DestroyWindow(w);
    ReleaseVideo();
    return fallback.Show(r);
  }
  std::optional<BoxAnswer> answer;
  {
    ImGuiLayer layer(w, ren);
    Uint32 id = SDL_GetWindowID(w);
    for (int frame = 0; !answer; ++frame) {
      PumpWhileModal();
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_DROPFILE) SDL_free(e.drop.file);
        bool closed =
            e.type == SDL_WINDOWEVENT && e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_CLOSE;
        if (closed || e.type == SDL_QUIT) answer = DeclineAnswer(r.buttons);
        layer.ProcessEvent(e);
      }
      SDL_SetRenderDrawColor(ren, 240, 240, 240, 255);
      SDL_RenderClear(ren);
      layer.NewFrame();
      ImVec2 size;
      DrawBox(r, true, answer, &size);
      layer.Render();
      SDL_RenderPresent(ren);
      if (frame == 2) {
        SDL_SetWindowSize(w, static_cast<int>(size.x), static_cast<int>(size.y));
        SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        SDL_ShowWindow(w);
        SDL_RaiseWindow(w);
      }
      SDL_Delay(kFrameMs);
    }
  }
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(w);
  ReleaseVideo();
  return *answer;
}

class ScreenBoxBackend : public BoxBackend {
 public:
  explicit ScreenBoxBackend(BoxBackend& fallback) : fallback_(fallback) {}

  BoxAnswer Show(const BoxRequest& r) override {
    if (!IsMainThread()) {
      BoxAnswer answer = DeclineAnswer(r.buttons);
      RunOnMainThread([&] { answer = Show(r); });
      return answer;
    }
    if (IsDummyVideoDriver()) return fallback_.Show(r);
    NoteBoxTexts(r);
    if (auto* screen = static_cast<ScreenWindow*>(GetScreenWindow())) return ShowInScreenWindow(*screen, r);
    return ShowInOwnWindow(r, fallback_);
  }

 private:
  BoxBackend& fallback_;
};

}  // namespace

int BoxButtonLabels(BoxButtons buttons, BoxButtonLabel out[2]) {
  switch (buttons) {
    case BoxButtons::kRetryCancel:
      out[0] = {"再試行", BoxAnswer::kRetry};
      out[1] = {"キャンセル", BoxAnswer::kCancel};
      return 2;
    case BoxButtons::kOkCancel:
      out[0] = {"OK", BoxAnswer::kOk};
      out[1] = {"キャンセル", BoxAnswer::kCancel};
      return 2;
    case BoxButtons::kYesNo:
      out[0] = {"はい", BoxAnswer::kYes};
      out[1] = {"いいえ", BoxAnswer::kNo};
      return 2;
    case BoxButtons::kOk:
      break;
  }
  out[0] = {"OK", BoxAnswer::kOk};
  return 1;
}

void InstallScreenBoxes() {
  static ScreenBoxBackend backend(GetBoxBackend());
  SetBoxBackend(&backend);
}

}  // namespace sorvin
