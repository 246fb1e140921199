// The menu bar of the screen window, drawn with ImGui from a Menu model at the top of each
// paint. A click on an item posts kCommand with its id, so menus and keys take one path; the
// first popup to open sends kInitMenu before its items are drawn, and closing the last one posts
// kMenuSelect (0xFFFF in the high word, lParam 0). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/menu_model.h"

namespace sorvin {

class Window;

// The model drawn (not owned; null: no bar). Its height is planned into the window.
void SetScreenMenu(const Menu* menu);
const Menu* GetScreenMenu();

// Whether the bar is drawn, and whether it lies over the picture (full screen) instead of above it.
void SetScreenMenuShown(bool shown, bool over_picture);
bool IsScreenMenuShown();
// True while one of its popups is open.
bool IsScreenMenuOpen();

// Platform-internal: called inside the screen window's ImGui frame. While `disabled` (a box is
// open) the bar is drawn greyed and takes no clicks. True when the bar wants another frame soon
// (a popup open, the mouse over it, the model changed since it was drawn).
bool DrawScreenMenuBar(Window* window, bool disabled);
bool ScreenMenuChangedSinceDrawn();
// The bar's height as the UI font makes it (set by the screen window), 0 without a menu.
void SetPlannedMenuBarHeight(int pixels);
int PlannedMenuBarHeight();

// The UTF-8 text a CP932 label is shown with: "&" mnemonics dropped ("(&S)" shows "(S)").
std::string MenuLabelForDisplay(const std::string& label_cp932);

// Test aid: the screen positions of the items drawn in the last frame, by command id (popups
// by their position in the bar, as 1-based negative numbers).
struct MenuItemRect {
  int32_t id;
  float x0, y0, x1, y1;
};
const std::vector<MenuItemRect>& LastDrawnMenuRects();
// Test aid: one frame of the bar without a screen window, in an ImGui context of its own (made
// at the first call: 800 x 600, ImGui's own font), the mouse at (x, y) with its left button down
// or up. Returns what DrawScreenMenuBar returned.
bool DrawMenuBarHeadlessForTesting(Window* window, float x, float y, bool down);

}  // namespace sorvin
