/*
 * Shows a modal text-entry panel and a wait notice that stays up without a loop. The text entry is
 * a backend wrapped around the one current at installation, which still answers when nothing can
 * be shown. The notice has its own window, renderer and ImGui layer, held in g_notice from
 * ShowWaitNotice to HideWaitNotice. Texts are CP932 outside and UTF-8 inside ImGui.
 */
#include "platform/imgui_dialogs.h"

#include <SDL.h>
#include <imgui.h>

#include <memory>
#include <optional>

#include "platform/imgui_context.h"
#include "platform/imgui_modal.h"
#include "platform/text_encoding.h"
#include "platform/text_entry.h"
#include "platform/window_screen.h"
#include "platform/window_sdl.h"

namespace sorvin {
namespace {

// A text box of 511 CP932 bytes holds at most 511 characters; UTF-8 needs up to three bytes each.
constexpr size_t kEditBytes = kTextEntryMaxBytes * 3 + 1;

// OK is the only way out; closing the dialog's window counts as OK with what was typed, as no
// other command closes it.
// Nullopt when there is no screen to show it on.
std::optional<std::string> RunTextEntryPanel(const TextEntryRequest& r) {
  std::string buffer = Cp932ToUtf8Lossy(r.default_text);
  buffer.resize(kEditBytes, '\0');
  const std::string caption = Cp932ToUtf8Lossy(r.caption), prompt = Cp932ToUtf8Lossy(r.prompt);
  // Focus is asked for on the first frame only; asking on each would keep pulling it back to the
  // field.
  bool first = true;
  // Lets the input method show its own candidate list, as the panel draws none.
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  SDL_StartTextInput();
  const ModalOutcome outcome = RunModalPanel(caption, [&](bool fill, float* w, float* h) {
    PlaceModalPanel(fill);
    ImGui::Begin((caption + "###sorvin_enter_string").c_str(), nullptr, ModalPanelFlags(fill));
    ImGui::TextUnformatted(prompt.c_str());
    if (first) ImGui::SetKeyboardFocusHere();
    first = false;
    ImGui::SetNextItemWidth(400);
    bool entered =
        ImGui::InputText("##text", buffer.data(), buffer.size(), ImGuiInputTextFlags_EnterReturnsTrue);
    // Refers to the last item, so it must be read before the button is drawn. It tells the input
    // method where the field is.
    ImVec2 at = ImGui::GetItemRectMin();
    SDL_Rect ime{static_cast<int>(at.x), static_cast<int>(at.y), 400,
                 static_cast<int>(ImGui::GetItemRectSize().y)};
    SDL_SetTextInputRect(&ime);
    // The button comes first in the test so that it is still drawn in the frame where Enter is
    // pressed.
    bool ok = ImGui::Button("OK", ImVec2(110, 0)) || entered;
    *w = ImGui::GetWindowSize().x;
    *h = ImGui::GetWindowSize().y;
    ImGui::End();
    return ok;
  });
  if (outcome == ModalOutcome::kNoScreen) return std::nullopt;
  // Cuts off the zero padding: "abc" in the full-size buffer becomes 3 bytes again.
  buffer.resize(buffer.find('\0'));
  return Utf8ToCp932Lossy(buffer);
}

class ScreenTextEntry : public TextEntryBackend {
 public:
  explicit ScreenTextEntry(TextEntryBackend& fallback) : fallback_(fallback) {}
  std::string Run(const TextEntryRequest& r) override {
    if (IsDummyVideoDriver()) return fallback_.Run(r);
    std::optional<std::string> text = RunTextEntryPanel(r);
    // Tests for a result, not for characters: an empty string is a valid answer and does not reach
    // the fallback.
    return text ? *text : fallback_.Run(r);
  }

 private:
  TextEntryBackend& fallback_;
};

struct Notice {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<ImGuiLayer> layer;
};
Notice g_notice;

}  // namespace

void InstallScreenTextEntry() {
  // Made on the first call, before the backend is replaced, so it never becomes its own fallback.
  // It is static because the registered pointer must stay valid.
  static ScreenTextEntry backend(GetTextEntryBackend());
  SetTextEntryBackend(&backend);
}

bool ShowWaitNotice(const std::string& caption, const std::string& text) {
  // There is one notice at most: a new one replaces the old.
  HideWaitNotice();
  if (IsDummyVideoDriver() || !AcquireVideo(nullptr)) return false;
  Notice& n = g_notice;
  n.window = SDL_CreateWindow(Cp932ToUtf8Lossy(caption).c_str(), SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, 420, 90, SDL_WINDOW_SHOWN);
  n.renderer = n.window ? SDL_CreateRenderer(n.window, -1, 0) : nullptr;
  // Also covers a failed window, for which no renderer was tried.
  if (!n.renderer) {
    HideWaitNotice();
    return false;
  }
  n.layer = std::make_unique<ImGuiLayer>(n.window, n.renderer);
  // Two frames: ImGui lays a window out on the first and draws it settled on the second.
  for (int frame = 0; frame < 2; ++frame) {
    // Lets SDL handle window system messages but leaves the events in the queue for whoever polls
    // next.
    SDL_PumpEvents();
    SDL_SetRenderDrawColor(n.renderer, 240, 240, 240, 255);
    SDL_RenderClear(n.renderer);
    n.layer->NewFrame();
    PlaceModalPanel(true);
    ImGui::Begin("###sorvin_wait", nullptr, ModalPanelFlags(true));
    ImGui::TextUnformatted(Cp932ToUtf8Lossy(text).c_str());
    ImGui::End();
    n.layer->Render();
    SDL_RenderPresent(n.renderer);
  }
  return true;
}

// Does nothing when no notice is up, so it can be called again.
void HideWaitNotice() {
  Notice& n = g_notice;
  bool had_video = n.window != nullptr;
  // The layer goes first: its shutdown frees the font texture, which needs the renderer alive.
  n.layer.reset();
  if (n.renderer) SDL_DestroyRenderer(n.renderer);
  if (n.window) SDL_DestroyWindow(n.window);
  n = Notice{};
  if (had_video) ReleaseVideo();
}

}  // namespace sorvin
