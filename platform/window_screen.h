// The main window on screen (SDL), for start-up code above the platform layer.
#pragma once

#include <memory>
#include <string>

#include "platform/window.h"

namespace sorvin {

struct ScreenWindowOptions {
  std::string title;  // CP932
  int client_width = 640;
  int client_height = 480;
  bool hidden = false;
};

// Opens the screen window with `proc` as its procedure; null (with `error` filled) when the
// window system refuses. There is one screen window at a time; the caller owns the record.
std::unique_ptr<Window> OpenScreenWindow(WindowProc proc, const ScreenWindowOptions& options,
                                         std::string* error = nullptr);

// The open screen window, or null before it is opened and after it is destroyed.
Window* GetScreenWindow();

// True under SDL's dummy video driver, where nobody can see or answer a box.
bool IsDummyVideoDriver();

// Height of the menu bar drawn above the game area; mouse positions are reported below it.
void SetScreenMenuBarHeight(int pixels);
int GetScreenMenuBarHeight();

}  // namespace sorvin
