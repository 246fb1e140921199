/*
 * Draws the installed menu as an ImGui main menu bar and turns what the player does with it into
 * window messages. The setters keep the menu and its display flags in file-level state and
 * recompute the height reserved for the bar. A drawing pass walks the node tree recursively, notes
 * where items landed, and compares the popups open now with those of the frame before to notice
 * opening and closing. The pass needs a current ImGui frame, which the test entry supplies from
 * its own context.
 */
#include "platform/menu_bar.h"

#include <imgui.h>

#include <unordered_map>

#include "platform/text_encoding.h"
#include "platform/window.h"
#include "platform/window_queue.h"
#include "platform/window_screen.h"

namespace sorvin {
namespace {

const Menu* g_menu = nullptr;
bool g_shown = true;
bool g_over_picture = false;
bool g_open = false;
// A menu's version starts at 1, so 0 reads as "not drawn yet" and makes
// ScreenMenuChangedSinceDrawn true for a fresh menu.
uint32_t g_drawn_version = 0;
int g_planned_height = 0;
std::vector<MenuItemRect> g_rects;

// Converts a label once and keeps the result. References into an unordered_map survive later
// insertions, so the returned text stays valid.
const std::string& DisplayLabel(const std::string& cp932) {
  static std::unordered_map<std::string, std::string> cache;
  auto it = cache.find(cp932);
  if (it == cache.end()) it = cache.emplace(cp932, MenuLabelForDisplay(cp932)).first;
  return it->second;
}

void ApplyBarHeight() { SetScreenMenuBarHeight(g_menu && g_shown && !g_over_picture ? g_planned_height : 0); }

struct DrawFrame {
  Window* window;
  bool any_open = false;
  bool sent_init = false;
};

// Takes the rectangle of the item ImGui submitted last, so call it before submitting another
// widget.
void Record(int32_t id) {
  ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  g_rects.push_back(MenuItemRect{id, a.x, a.y, b.x, b.y});
}

void DrawItems(const std::vector<MenuNode>& nodes, DrawFrame& f, bool top) {
  int index = 0;
  for (const MenuNode& n : nodes) {
    // Items with equal labels need distinct ImGui ids. The index counts separators too: a popup
    // after one popup and one separator is recorded as -3.
    ImGui::PushID(++index);
    switch (n.kind) {
      case MenuNode::Kind::kSeparator:
        if (!top) ImGui::Separator();
        break;
      case MenuNode::Kind::kPopup: {
        bool open = ImGui::BeginMenu(DisplayLabel(n.label_cp932).c_str(), n.enabled);
        if (top) Record(-index);
        // This leaves only the switch, so PopID still runs; EndMenu may be called only after
        // BeginMenu returned true.
        if (!open) break;
        if (top) {
          f.any_open = true;
          // Esc closes the menu, as a player expects of a menu bar.
          if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) ImGui::CloseCurrentPopup();
          // The hook brings check marks and greyed items up to date before they are drawn.
          if (!g_open && !f.sent_init) {
            // g_open still holds the previous frame's state here. The loop keeps references into
            // the bar across the send, so a handler must not replace the menu or erase from its
            // top level.
            f.sent_init = true;
            SendMessage(f.window, msg::kInitMenu);
          }
        }
        DrawItems(n.children, f, false);
        ImGui::EndMenu();
        break;
      }
      case MenuNode::Kind::kCommand: {
        const char* shortcut = n.shortcut.empty() ? nullptr : n.shortcut.c_str();
        if (ImGui::MenuItem(DisplayLabel(n.label_cp932).c_str(), shortcut, n.checked, n.enabled))
          PostMessage(f.window, msg::kCommand, n.id, 0);
        Record(static_cast<int32_t>(n.id));
        break;
      }
    }
    ImGui::PopID();
  }
}

}  // namespace

void SetScreenMenu(const Menu* menu) {
  g_menu = menu;
  // Two menus can share a version number, so the drawn version is reset rather than left to the
  // comparison.
  g_drawn_version = 0;
  g_open = false;
  ApplyBarHeight();
}

const Menu* GetScreenMenu() { return g_menu; }

void SetScreenMenuShown(bool shown, bool over_picture) {
  g_shown = shown;
  g_over_picture = over_picture;
  g_drawn_version = 0;
  ApplyBarHeight();
  if (Window* w = GetScreenWindow()) w->Invalidate();
}

bool IsScreenMenuShown() { return g_menu && g_shown; }
bool IsScreenMenuOpen() { return g_open; }

void SetPlannedMenuBarHeight(int pixels) {
  g_planned_height = pixels;
  ApplyBarHeight();
}

int PlannedMenuBarHeight() { return g_menu ? g_planned_height : 0; }

bool ScreenMenuChangedSinceDrawn() { return g_menu && g_menu->version() != g_drawn_version; }

bool DrawScreenMenuBar(Window* window, bool disabled) {
  g_rects.clear();
  if (!IsScreenMenuShown()) {
    g_open = false;
    return false;
  }
  // Noted before drawing: a change made by the kInitMenu handler during this pass then still
  // counts as undrawn and gets another frame.
  g_drawn_version = g_menu->version();
  DrawFrame f{window};
  ImGui::BeginDisabled(disabled);
  if (ImGui::BeginMainMenuBar()) {
    DrawItems(g_menu->bar(), f, true);
    ImGui::EndMainMenuBar();
  }
  ImGui::EndDisabled();
  // Moving from one popup straight to another keeps any_open true and posts nothing; only the step
  // from open to none does.
  if (g_open && !f.any_open) PostMessage(window, msg::kMenuSelect, WParam{0xFFFF} << 16, 0);
  g_open = f.any_open;
  return g_open || ImGui::GetIO().WantCaptureMouse;
}

std::string MenuLabelForDisplay(const std::string& label_cp932) {
  std::string utf8 = Cp932ToUtf8Lossy(label_cp932), out;
  // ImGui draws no mnemonics; "&&" stands for a literal "&".
  for (size_t i = 0; i < utf8.size(); ++i) {
    // Skips the "&" and copies the byte after it, so "A&&B" gives "A&B". A lone "&" at the end is
    // kept.
    if (utf8[i] == '&' && i + 1 < utf8.size()) ++i;
    out += utf8[i];
  }
  return out;
}

const std::vector<MenuItemRect>& LastDrawnMenuRects() { return g_rects; }

bool DrawMenuBarHeadlessForTesting(Window* window, float x, float y, bool down) {
  static ImGuiContext* context = [] {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* made = ImGui::CreateContext();
    ImGui::SetCurrentContext(made);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(800, 600);
    io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // With no renderer backend here, this call builds the font atlas that NewFrame needs.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::SetCurrentContext(previous);
    return made;
  }();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context);
  ImGuiIO& io = ImGui::GetIO();
  io.DeltaTime = 1.0f / 60.0f;
  io.MousePos = ImVec2(x, y);
  io.MouseDown[0] = down;
  ImGui::NewFrame();
  bool more = DrawScreenMenuBar(window, false);
  ImGui::Render();
  ImGui::SetCurrentContext(previous);
  return more;
}

}  // namespace sorvin
