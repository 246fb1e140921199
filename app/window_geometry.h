// Where the main window opens: the saved client position when at least a fifth of the client
// width lies on the desktop, else the system's default position (and windowed).
#pragma once

#include <cstdint>

#include "platform/screen_placement.h"

namespace sorvin {

struct TWindowGeometryInput {
  Rect desktop;
  int32_t saved_x = -9999, saved_y = -9999;  // WinPosX, WinPosY: the client's top-left
  int32_t width = 0, height = 0;             // CLIENT_WIDTH, CLIENT_HEIGHT
  bool development = false;
  int32_t development_extra = 0;  // room below the picture for the status strip
  int32_t save_screenpos = 0;     // SaveScreenpos
};

struct TWindowGeometry {
  bool at_saved_position = false;
  int32_t x = 0, y = 0;
  int32_t width = 0, height = 0;
  bool drop_saved_screen_mode = false;  // WinStat is not restored at this start
};

TWindowGeometry ComputeWindowGeometry(const TWindowGeometryInput& in);

}  // namespace sorvin
