// What the checks by eye share: the real main window of a given client size, and what it shows
// written as a PPM file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/main_window.h"
#include "platform/screen_texture.h"
#include "platform/window_screen.h"

namespace sorvin {

// The main window, or null after saying why.
inline std::unique_ptr<Window> OpenCheckWindow(const char* title, int width, int height) {
  ScreenWindowOptions o;
  o.title = title;
  o.client_width = width, o.client_height = height;
  std::string error;
  std::unique_ptr<Window> window = OpenScreenWindow(MainWndProc, o, &error);
  if (!window) {
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    return nullptr;
  }
  SetMainWindow(window.get());
  return window;
}

inline bool WriteWindowPpm(const char* path, int width, int height) {
  std::vector<uint8_t> bgr;
  if (!ReadScreenPixels(Rect{0, 0, width, height}, &bgr)) return false;
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  for (size_t i = 0; i < bgr.size(); i += 3) {
    uint8_t rgb[3] = {bgr[i + 2], bgr[i + 1], bgr[i]};
    std::fwrite(rgb, 1, 3, f);
  }
  return std::fclose(f) == 0;
}

}  // namespace sorvin
