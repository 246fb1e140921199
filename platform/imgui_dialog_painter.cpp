/*
 * Turns the calls of a dialog's frame function into ImGui widgets, on the screen or into an
 * offscreen picture. Both entry points keep one painter for the whole run and hand it to
 * DrawDialogWindow for each frame, which opens the window, restarts the id counter, runs the frame
 * function and then looks for the Cancel gestures. Control ids come from the order of the calls,
 * so a frame function that adds or drops a control shifts the ids of those after it. Texts arrive
 * as CP932 and become UTF-8 just before ImGui gets them.
 */
#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <optional>

#include "platform/dialog_painter.h"
#include "platform/imgui_modal.h"
#include "platform/imgui_offscreen.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "platform/window_screen.h"
#include "platform/window_sdl.h"

namespace sorvin {
namespace {

constexpr float kSliderWidth = 260.0f;
constexpr float kComboWidth = 320.0f;
constexpr float kEditWidth = 420.0f;

std::string U(std::string_view cp932) { return Cp932ToUtf8Lossy(cp932); }

class ImGuiDialogPainter : public DialogPainter {
 public:
  // The renderer may be null; images then only take up their space.
  explicit ImGuiDialogPainter(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ImGuiDialogPainter() override {
    // The texture belongs to the renderer, so the painter has to go first.
    if (texture_) SDL_DestroyTexture(texture_);
  }
  // Every control gets an id of its own: labels may repeat ("ログに記録" twice).
  void BeginFrame() { next_id_ = 0; }

  void Text(std::string_view text) override { ImGui::TextUnformatted(U(text).c_str()); }

  void CentredText(std::string_view text) override {
    std::string all = U(text);
    size_t start = 0;
    // Line by line: ImGui centres nothing by itself.
    for (;;) {
      // "ab\ncd" gives "ab" (start 0, end 2) and then "cd" (start 3, no further break); an empty
      // text still gives one empty line.
      size_t end = all.find('\n', start);
      std::string line = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
      CentreNext(ImGui::CalcTextSize(line.c_str()).x);
      ImGui::TextUnformatted(line.empty() ? " " : line.c_str());
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }

  bool Check(std::string_view label, bool* on) override {
    Id id(*this);
    return ImGui::Checkbox(U(label).c_str(), on);
  }

  bool Radio(std::string_view label, bool active) override {
    Id id(*this);
    return ImGui::RadioButton(U(label).c_str(), active);
  }

  bool Slider(std::string_view label, int32_t* value, int32_t min, int32_t max, std::string_view left,
              std::string_view right) override {
    // Lives until the method returns, so the fixed name "##slider" below is a different id for
    // each slider.
    Id id(*this);
    ImGui::TextUnformatted(U(label).c_str());
    ImGui::SameLine(140);  // past the longest label, "オートモード"
    ImGui::TextUnformatted(U(left).c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kSliderWidth);
    // ImGui edits an int copy, written back whether or not it moved. The empty format hides the
    // number, and AlwaysClamp keeps a value typed with Ctrl+click within min and max.
    int v = *value;
    bool moved = ImGui::SliderInt("##slider", &v, min, max, "", ImGuiSliderFlags_AlwaysClamp);
    *value = v;
    ImGui::SameLine();
    ImGui::TextUnformatted(U(right).c_str());
    return moved;
  }

  bool Combo(std::string_view label, std::span<const std::string> items, int32_t* selected) override {
    Id id(*this);
    if (!label.empty()) {
      ImGui::TextUnformatted(U(label).c_str());
      ImGui::SameLine();
    }
    bool picked = false;
    // An index of -1 or past the end means no selection: the preview is empty and items is not
    // read with it.
    const bool has = *selected >= 0 && static_cast<size_t>(*selected) < items.size();
    std::string preview = has ? U(items[*selected]) : std::string();
    ImGui::SetNextItemWidth(kComboWidth);
    if (ImGui::BeginCombo("##combo", preview.c_str())) {
      for (size_t i = 0; i < items.size(); ++i) {
        // Items with equal texts would share an id without the index.
        ImGui::PushID(static_cast<int>(i));
        const bool is_selected = static_cast<int32_t>(i) == *selected;
        if (ImGui::Selectable(U(items[i]).c_str(), is_selected)) {
          // Picking the current item again is no change: with 2 selected, a click on 2 returns
          // false, a click on 0 stores 0 and returns true.
          picked = !is_selected;
          *selected = static_cast<int32_t>(i);
        }
        if (is_selected) ImGui::SetItemDefaultFocus();
        ImGui::PopID();
      }
      ImGui::EndCombo();
    }
    return picked;
  }

  bool Button(std::string_view label) override {
    Id id(*this);
    return ImGui::Button(U(label).c_str(), ImVec2(100, 0));
  }

  // An invisible button takes the click while the text and its underline are painted over it by
  // hand.
  bool Link(std::string_view text) override {
    Id id(*this);
    std::string t = U(text);
    ImVec2 size = ImGui::CalcTextSize(t.c_str());
    CentreNext(size.x);
    // Read before the button is placed, since that moves the cursor to the next line.
    ImVec2 at = ImGui::GetCursorScreenPos();
    // ImGui asserts on a button of zero width, which an empty text would give.
    bool clicked = ImGui::InvisibleButton("##link", ImVec2(std::max(size.x, 1.0f), size.y));
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const ImU32 blue = IM_COL32(0, 0, 255, 255);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddText(at, blue, t.c_str());
    draw->AddLine(ImVec2(at.x, at.y + size.y), ImVec2(at.x + size.x, at.y + size.y), blue);
    return clicked;
  }

  bool Edit(std::string_view label, std::string* text, size_t max_bytes) override {
    Id id(*this);
    if (!label.empty()) ImGui::TextUnformatted(U(label).c_str());
    // Up to three UTF-8 bytes stand for one CP932 byte pair or single byte.
    std::string buffer = U(*text);
    // InputText needs a fixed, writable size with room for the terminator: for max_bytes 10 and a
    // short text that is 30 + 1 bytes. So 30 ASCII letters fit while typing, and only the cut
    // after conversion back to CP932 holds the limit.
    buffer.resize(std::max(buffer.size(), max_bytes * 3) + 1, '\0');
    ImGui::SetNextItemWidth(kEditWidth);
    if (!ImGui::InputText("##edit", buffer.data(), buffer.size())) return false;
    // Drops the zero padding; InputText keeps a terminator inside the buffer, so the search finds
    // one. Without an edit the method has already returned and *text is untouched.
    buffer.resize(buffer.find('\0'));
    *text = sjis::Cut(Utf8ToCp932Lossy(buffer), max_bytes);
    return true;
  }

  // Keeps one texture between frames and makes it again when the version or size changes. A caller
  // that alters the pixels must change the version too, or the old picture stays. A dialog drawing
  // two different images per frame would rebuild it for both.
  void Image(const TDialogImage& image) override {
    const ImVec2 size(static_cast<float>(image.width), static_cast<float>(image.height));
    if (!renderer_ || !image.rgba || image.width <= 0 || image.height <= 0) {
      // Takes the same space as the picture would, so the layout does not depend on it.
      ImGui::Dummy(size);
      return;
    }
    if (!texture_ || version_ != image.version || tex_w_ != image.width || tex_h_ != image.height) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, image.width,
                                   image.height);
      // Rows are packed without gaps: a width of 100 means 400 bytes per row. If creation failed,
      // the null texture makes the next frame try again.
      if (texture_) SDL_UpdateTexture(texture_, nullptr, image.rgba, image.width * 4);
      version_ = image.version;
      tex_w_ = image.width;
      tex_h_ = image.height;
    }
    if (texture_)
      ImGui::Image(static_cast<ImTextureID>(texture_), size);
    else
      ImGui::Dummy(size);
  }

  void SameLine() override { ImGui::SameLine(); }
  void Separator() override { ImGui::Separator(); }

  // Tables and tab bars push ids of their own, so theirs come from the counter in the name.
  void BeginColumns(int count) override {
    // BeginTable returns false when the table is not visible, and then neither TableNextColumn nor
    // EndTable may be called; in_table_ carries that to the other column methods. It is a single
    // flag, so columns do not nest.
    in_table_ = ImGui::BeginTable(Unique("##columns").c_str(), count, ImGuiTableFlags_SizingStretchSame);
    if (in_table_) ImGui::TableNextColumn();
  }
  void NextColumn() override {
    if (in_table_) ImGui::TableNextColumn();
  }
  void EndColumns() override {
    if (in_table_) ImGui::EndTable();
    in_table_ = false;
  }

  void BeginTabs() override { in_tabs_ = ImGui::BeginTabBar(Unique("##tabs").c_str()); }
  // True only for the tab whose contents are to be drawn now; EndTab may be called only after a
  // true result. Passing select on every frame would hold the user on that tab.
  bool Tab(std::string_view label, bool select) override {
    if (!in_tabs_) return false;
    return ImGui::BeginTabItem(U(label).c_str(), nullptr, select ? ImGuiTabItemFlags_SetSelected : 0);
  }
  void EndTab() override { ImGui::EndTabItem(); }
  void EndTabs() override {
    if (in_tabs_) ImGui::EndTabBar();
    in_tabs_ = false;
  }

 private:
  struct Id {
    // The counter moves on even if the control is clipped, so later ids do not depend on what is
    // visible.
    explicit Id(ImGuiDialogPainter& p) { ImGui::PushID(p.next_id_++); }
    ~Id() { ImGui::PopID(); }
  };

  // With the counter at 3, "##tabs" becomes "##tabs3"; ImGui does not show what follows the "##".
  std::string Unique(const char* name) { return name + std::to_string(next_id_++); }

  static void CentreNext(float width) {
    const float avail = ImGui::GetContentRegionAvail().x;
    // With 400 free and a width of 100 the cursor moves 150 to the right; a text wider than the
    // space stays at the left edge.
    if (avail > width) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (avail - width) * 0.5f);
  }

  SDL_Renderer* renderer_;
  int next_id_ = 0;
  bool in_table_ = false, in_tabs_ = false;
  SDL_Texture* texture_ = nullptr;
  uint32_t version_ = 0;
  int32_t tex_w_ = 0, tex_h_ = 0;
};

// One frame of the dialog window. The Cancel gestures are the dialog's own: a right click on it
// (child windows and popups included) or Esc.
TDialogVerdict DrawDialogWindow(const std::string& caption, ImGuiDialogPainter& painter,
                                const DialogFrame& frame, bool fill, float* w, float* h) {
  PlaceModalPanel(fill);
  // Wide enough for the labels and a slider without ImGui squeezing them.
  ImGui::SetNextWindowSizeConstraints(ImVec2(360, 0), ImVec2(FLT_MAX, FLT_MAX));
  // Only the part from "###" on makes the window's id, so the caption can change without ImGui
  // taking it for a new window.
  ImGui::Begin((caption + "###sorvin_settings_dialog").c_str(), nullptr, ModalPanelFlags(fill));
  painter.BeginFrame();
  TDialogVerdict v = frame(painter);
  // The hover test and the size below refer to the current window, so they must come before End.
  const bool right_click =
      ImGui::IsMouseClicked(1) &&
      ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows | ImGuiHoveredFlags_AllowWhenBlockedByPopup);
  const bool escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
  // A verdict of the frame function itself wins over a gesture made in the same frame.
  if (v == TDialogVerdict::kOpen && (right_click || escape)) v = TDialogVerdict::kCancel;
  *w = ImGui::GetWindowSize().x;
  *h = ImGui::GetWindowSize().y;
  ImGui::End();
  return v;
}

// Null until the screen window exists. The cast relies on the screen window being a ScreenWindow.
SDL_Renderer* ScreenRenderer() {
  auto* screen = static_cast<ScreenWindow*>(GetScreenWindow());
  return screen ? SDL_GetRenderer(screen->sdl_window()) : nullptr;
}

}  // namespace

TDialogVerdict RunPainterDialog(std::string_view caption, const DialogFrame& frame) {
  // Nobody can answer under the dummy driver: the dialog is cancelled, as a box would be.
  if (IsDummyVideoDriver()) return TDialogVerdict::kCancel;
  const std::string title = U(caption);
  ImGuiDialogPainter painter(ScreenRenderer());
  // Stays Cancel if the panel ends without the callback having settled on a verdict.
  TDialogVerdict verdict = TDialogVerdict::kCancel;
  RunModalPanel(title, [&](bool fill, float* w, float* h) {
    TDialogVerdict v = DrawDialogWindow(title, painter, frame, fill, w, h);
    if (v == TDialogVerdict::kOpen) return false;
    verdict = v;
    return true;
  });
  return verdict;
}

bool DrawPainterDialogOffscreen(std::string_view caption, const DialogFrame& frame, int frames,
                                std::vector<uint8_t>* rgba, int32_t* width, int32_t* height) {
  *width = 900;
  *height = 700;
  const std::string title = U(caption);
  // The renderer is known only inside the draw callback, so the painter is made on the first frame
  // and reused after it. The last argument drops it, and its texture with it. Verdicts are ignored
  // here: all the frames are drawn.
  std::optional<ImGuiDialogPainter> painter;
  return DrawImGuiOffscreen(
      *width, *height, frames,
      [&](SDL_Renderer* ren, int) {
        if (!painter) painter.emplace(ren);
        float w = 0, h = 0;
        DrawDialogWindow(title, *painter, frame, false, &w, &h);
      },
      rgba, [&] { painter.reset(); });
}

}  // namespace sorvin
