// Small fixed-layout dialogs in windows of their own, for a program without a main window (the
// uninstaller): a picture, texts, check boxes and push buttons at pixel positions. The caller
// keeps the dialog's logic and answers each command; the window only shows and reports.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sorvin {

struct ToolDialogPicture {
  const uint8_t* bgr = nullptr;  // rows of B, G, R bytes, top row first; null for none
  int32_t width = 0, height = 0, stride = 0;
  int32_t x = 0, y = 0;  // drawn 1:1 here; parts outside the window are cut
};

struct ToolDialogText {
  std::string text;  // CP932; lines wrap at the right edge of the box
  int32_t x, y, w, h;
};

struct ToolDialogCheck {
  std::string label;  // CP932
  int32_t x, y;
  bool checked = false;  // kept up to date while the dialog runs
};

struct ToolDialogButton {
  int32_t id;
  std::string label;  // CP932
  int32_t x, y, w, h;
};

struct ToolDialogSpec {
  std::string title;  // CP932
  int32_t width = 0, height = 0;
  ToolDialogPicture picture;
  std::vector<ToolDialogText> texts;
  std::vector<ToolDialogCheck> checks;
  std::vector<ToolDialogButton> buttons;
  int32_t default_button = 0;  // the id Enter stands for; 0 for none
  float font_pixels = 0;       // the text's height; 0 for the UI face's own size
};

// The command of the window's close button.
constexpr int32_t kToolDialogClose = -1;

// Shows the dialog until `on_command` (a button id or kToolDialogClose, called between frames)
// returns true. While `on_command` runs, other windows may be shown. False, without calling
// it, when no window can be opened: no display, or SDL's dummy video driver.
bool RunToolDialog(ToolDialogSpec& spec, const std::function<bool(int32_t command)>& on_command);

}  // namespace sorvin
