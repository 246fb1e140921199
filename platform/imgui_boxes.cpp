/*
 * Shows message boxes as modal ImGui panels and turns the chosen button into a BoxAnswer. A
 * request is first moved to the main thread, then its characters are noted for the font atlas, and
 * then RunModalPanel calls DrawBox until an answer is set or the panel ends by itself. When there
 * is no screen to draw on, the backend that was in place before takes the request.
 */
#include "platform/imgui_boxes.h"

#include <SDL.h>
#include <imgui.h>

#include <optional>
#include <string>

#include "platform/exit.h"
#include "platform/imgui_font.h"
#include "platform/imgui_modal.h"
#include "platform/text_encoding.h"
#include "platform/window_queue.h"
#include "platform/window_sdl.h"

namespace sorvin {
namespace {

// Draws the box as one ImGui window; sets `answer` when a button (or Enter) is chosen.
void DrawBox(const BoxRequest& r, bool fill, std::optional<BoxAnswer>& answer, float* width, float* height) {
  PlaceModalPanel(fill);
  // ImGui takes a window's identity from the part after "###" alone, so different captions all use
  // the same window.
  std::string title = Cp932ToUtf8Lossy(r.caption) + "###sorvin_box";
  ImGui::Begin(title.c_str(), nullptr, ModalPanelFlags(fill));
  static const char* const kMarks[] = {"", "×", "!", "?"};  // none, stop, exclamation, question
  static const ImVec4 kColours[] = {
      {0, 0, 0, 1}, {0.8f, 0.1f, 0.1f, 1}, {0.8f, 0.6f, 0.0f, 1}, {0.1f, 0.3f, 0.8f, 1}};
  int icon = static_cast<int>(r.icon);
  // The icon's number indexes both tables, so their order must match the enum; 0 draws no mark.
  if (icon > 0) {
    ImGui::TextColored(kColours[icon], "%s", kMarks[icon]);
    ImGui::SameLine();
  }
  // Long lines wrap 520 units to the right of where the text starts, which is after the mark when
  // there is one.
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
  *width = ImGui::GetWindowSize().x;
  *height = ImGui::GetWindowSize().y;
  ImGui::End();
}

// The atlas holds only what the UI has shown: the box's characters are noted before its first
// frame, so that it never shows a missing glyph.
void NoteBoxTexts(const BoxRequest& r) {
  NoteUiText(Cp932ToUtf8Lossy(r.caption).c_str());
  NoteUiText(Cp932ToUtf8Lossy(r.text).c_str());
  NoteUiText("×!?");
  // Labels come from the same function DrawBox uses, so the noted characters cannot drift from
  // those drawn.
  BoxButtonLabel labels[2];
  const int n = BoxButtonLabels(r.buttons, labels);
  for (int i = 0; i < n; ++i) NoteUiText(labels[i].label);
}

BoxAnswer ShowOnScreen(const BoxRequest& r, BoxBackend& fallback) {
  std::optional<BoxAnswer> answer;
  ModalOutcome outcome = RunModalPanel(Cp932ToUtf8Lossy(r.caption), [&](bool fill, float* w, float* h) {
    DrawBox(r, fill, answer, w, h);
    return answer.has_value();
  });
  if (outcome == ModalOutcome::kNoScreen) return fallback.Show(r);
  // A panel that ends with no button chosen counts as declining, whose meaning depends on the
  // buttons offered.
  return answer ? *answer : DeclineAnswer(r.buttons);
}

class ScreenBoxBackend : public BoxBackend {
 public:
  explicit ScreenBoxBackend(BoxBackend& fallback) : fallback_(fallback) {}

  BoxAnswer Show(const BoxRequest& r) override {
    if (!IsMainThread()) {
      // Starts as a decline, which remains the answer if the call on the main thread does not
      // happen.
      BoxAnswer answer = DeclineAnswer(r.buttons);
      // The lambda holds references to the request and to a local, so it must have finished before
      // this function returns. On the main thread Show passes the check and takes the direct path.
      RunOnMainThread([&] { answer = Show(r); });
      return answer;
    }
    if (IsDummyVideoDriver()) return fallback_.Show(r);
    NoteBoxTexts(r);
    return ShowOnScreen(r, fallback_);
  }

 private:
  BoxBackend& fallback_;
};

}  // namespace

// Fills out from index 0 and returns how many entries are valid. The order matters: buttons are
// drawn left to right in it, and Enter chooses the first.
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
  // The static is built on the first call only, so the fallback is the backend installed at that
  // time. A repeated call reuses it and cannot make the screen backend its own fallback.
  static ScreenBoxBackend backend(GetBoxBackend());
  SetBoxBackend(&backend);
}

}  // namespace sorvin
