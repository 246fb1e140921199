// The load/save slot dialog drawn with ImGui: the page tabs, the ten-row slot table, the
// selected slot's details and thumbnail, OK and Cancel.
#include <SDL.h>
#include <imgui.h>

#include <optional>

#include "platform/imgui_modal.h"
#include "platform/imgui_offscreen.h"
#include "platform/loadsave_panel.h"
#include "platform/text_encoding.h"
#include "platform/window_screen.h"
#include "platform/window_sdl.h"

namespace sorvin {
namespace {

// One width in pixels per table column, in the order DrawTable fills the cells: number, chapter,
// comment, date, mark. DrawTable indexes it by column, so its length must match the 5 used there.
constexpr float kColumnWidths[] = {40, 160, 240, 120, 40};

std::string U(const std::string& cp932) { return Cp932ToUtf8Lossy(cp932); }

// Holds what has to last from one frame to the next: the uploaded thumbnail and the tab
// bookkeeping. The renderer is borrowed, the texture is owned.
class PanelState {
 public:
  explicit PanelState(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~PanelState() { Drop(); }
  void DrawPreview(const LoadSaveView& v) {
    // The pixels take three bytes each, so a 160 x 120 picture must bring at least 57600 bytes;
    // with fewer, the upload would read past the buffer.
    if (!renderer_ || !v.preview || v.preview_width <= 0 || v.preview_height <= 0 ||
        v.preview->size() < size_t(v.preview_width) * size_t(v.preview_height) * 3)
      return;
    // Pixels are uploaded only for a new version, so whoever changes the picture must change
    // preview_version too. After a failed creation texture_ is null and the next frame tries
    // again.
    if (!texture_ || version_ != v.preview_version) {
      Drop();
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STATIC,
                                   v.preview_width, v.preview_height);
      if (texture_) SDL_UpdateTexture(texture_, nullptr, v.preview->data(), v.preview_width * 3);
      version_ = v.preview_version;
    }
    if (texture_)
      ImGui::Image(static_cast<ImTextureID>(texture_),
                   ImVec2(static_cast<float>(v.preview_width), static_cast<float>(v.preview_height)));
  }

 private:
  void Drop() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  uint32_t version_ = 0;

 public:
  // The tab last brought to the front for the model: forced again only when the model moves it,
  // so a click on another tab is not undone.
  int forced_tab = -1;
  // The tab ImGui showed in the last frame: a change to one the model did not ask for is a click.
  int shown_tab = -1;
};

// The true asks for key repeat, so a held arrow key keeps moving the selection.
bool Pressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), true); }

// Clicks are only reported in `in`; the highlight follows v.selected, so it moves once the model
// has taken the click.
void DrawTable(const LoadSaveView& v, LoadSaveInput& in) {
  const ImGuiTableFlags flags =
      ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit;
  if (!ImGui::BeginTable("##slots", 5, flags)) return;
  for (size_t c = 0; c < v.columns.size() && c < 5; ++c)
    ImGui::TableSetupColumn(U(v.columns[c]).c_str(), ImGuiTableColumnFlags_WidthFixed, kColumnWidths[c]);
  ImGui::TableHeadersRow();
  for (size_t r = 0; r < v.rows.size(); ++r) {
    const LoadSaveRow& row = v.rows[r];
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    // The row index as ID keeps rows apart whose number texts are equal.
    ImGui::PushID(static_cast<int>(r));
    const bool selected = static_cast<int>(r) == v.selected;
    if (ImGui::Selectable((U(row.number) + "##row").c_str(), selected,
                          ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowDoubleClick)) {
      in.select = static_cast<int>(r);
      if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) in.ok = true;
    }
    ImGui::PopID();
    for (const std::string* cell : {&row.chapter, &row.comment, &row.date, &row.mark}) {
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(U(*cell).c_str());
    }
  }
  ImGui::EndTable();
}

// One frame of the dialog window; the gestures go to `in`.
void DrawPanel(const LoadSaveView& v, PanelState& state, bool fill, float* w, float* h, LoadSaveInput& in) {
  const std::string caption = U(v.caption);
  PlaceModalPanel(fill);
  // ImGui derives the window's identity from the part starting at ###, so a changed caption still
  // means the same window.
  ImGui::Begin((caption + "###sorvin_loadsave").c_str(), nullptr, ModalPanelFlags(fill));
  ImGui::TextUnformatted(U(v.prompt).c_str());
  if (ImGui::BeginTabBar("##pages")) {
    for (size_t t = 0; t < v.tabs.size(); ++t) {
      // With v.tab 2 and forced_tab -1, tab 2 is forced once and forced_tab becomes 2. A click on
      // tab 0 then shows it while v.tab is still 2; as 0 differs from both shown_tab and v.tab,
      // in.tab becomes 0.
      const bool force = static_cast<int>(t) == v.tab && v.tab != state.forced_tab;
      const ImGuiTabItemFlags f = force ? ImGuiTabItemFlags_SetSelected : 0;
      if (ImGui::BeginTabItem((U(v.tabs[t]) + "##tab" + std::to_string(t)).c_str(), nullptr, f)) {
        const int now = static_cast<int>(t);
        // A negative shown_tab means no tab was seen yet, so the first one to appear is not taken
        // for a click.
        if (state.shown_tab >= 0 && now != state.shown_tab && now != v.tab) in.tab = now;
        state.shown_tab = now;
        ImGui::EndTabItem();
      }
    }
    ImGui::EndTabBar();
    state.forced_tab = v.tab;
  }
  DrawTable(v, in);
  ImGui::TextUnformatted(U(v.chapter).c_str());
  ImGui::TextUnformatted(U(v.comment).c_str());
  ImGui::TextUnformatted(U(v.date).c_str());
  state.DrawPreview(v);
  // This greys out the button alone; Enter and a double click set in.ok whatever ok_enabled says.
  ImGui::BeginDisabled(!v.ok_enabled);
  if (ImGui::Button(U(v.ok_label).c_str(), ImVec2(110, 0))) in.ok = true;
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (ImGui::Button(U(v.cancel_label).c_str(), ImVec2(110, 0))) in.cancel = true;
  if (ImGui::IsMouseClicked(ImGuiMouseButton_Right) &&
      ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows | ImGuiHoveredFlags_AllowWhenBlockedByPopup))
    in.cancel = true;
  if (Pressed(ImGuiKey_Escape)) in.cancel = true;
  if (Pressed(ImGuiKey_Enter) || Pressed(ImGuiKey_KeyPadEnter)) in.ok = true;
  if (Pressed(ImGuiKey_UpArrow)) in.move -= 1;
  if (Pressed(ImGuiKey_DownArrow)) in.move += 1;
  if (Pressed(ImGuiKey_PageUp)) in.tab_step -= 1;
  if (Pressed(ImGuiKey_PageDown)) in.tab_step += 1;
  *w = ImGui::GetWindowSize().x;
  *h = ImGui::GetWindowSize().y;
  // End must follow Begin whatever Begin returned. The size is read before it because
  // GetWindowSize refers to the current window.
  ImGui::End();
}

SDL_Renderer* ScreenRenderer() {
  auto* screen = static_cast<ScreenWindow*>(GetScreenWindow());
  return screen ? SDL_GetRenderer(screen->sdl_window()) : nullptr;
}

void Cancel(LoadSavePanelModel& model) {
  LoadSaveInput in;
  in.cancel = true;
  model.Apply(in);
}

}  // namespace

void RunLoadSavePanel(LoadSavePanelModel& model) {
  // With the dummy driver nobody can see or answer the panel, so it is cancelled at once instead
  // of waiting.
  if (IsDummyVideoDriver()) return Cancel(model);
  PanelState state(ScreenRenderer());
  bool done = false;
  const std::string caption = U(model.View().caption);
  RunModalPanel(caption, [&](bool fill, float* w, float* h) {
    // A fresh input for each frame keeps a gesture from being applied twice.
    LoadSaveInput in;
    DrawPanel(model.View(), state, fill, w, h, in);
    done = model.Apply(in);
    return done;
  });
  // Closed or never shown: the window's close and a missing screen are Cancel.
  if (!done) Cancel(model);
}

bool DrawLoadSavePanelOffscreen(LoadSavePanelModel& model, int frames, std::vector<uint8_t>* rgba,
                                int32_t* width, int32_t* height) {
  *width = 900;
  *height = 760;
  // The renderer exists only once DrawImGuiOffscreen calls back, so the state is made in the first
  // frame and then kept for the tab bookkeeping.
  std::optional<PanelState> state;
  return DrawImGuiOffscreen(
      *width, *height, frames,
      [&](SDL_Renderer* ren, int) {
        if (!state) state.emplace(ren);
        float w = 0, h = 0;
        LoadSaveInput in;
        DrawPanel(model.View(), *state, false, &w, &h, in);
        // The result is ignored: the requested number of frames is drawn even if the model is done
        // earlier.
        model.Apply(in);
      },
      rgba);
}

}  // namespace sorvin
