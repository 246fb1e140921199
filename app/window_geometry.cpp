/*
 * Turns the saved position and the desktop bounds into a placement, without touching any window.
 */
#include "app/window_geometry.h"

#include <algorithm>

namespace sorvin {

TWindowGeometry ComputeWindowGeometry(const TWindowGeometryInput& in) {
  TWindowGeometry g;
  g.width = in.width;
  g.height = in.height + (in.development ? in.development_extra : 0);
  const int64_t w = in.width, h = in.height;
  // With w = 800 and a desktop from 0 to 1920, x may run from -640 to 1760.
  bool off_desktop = in.saved_x < in.desktop.left - 4 * w / 5 || in.saved_x > in.desktop.right - w / 5;
  g.drop_saved_screen_mode = off_desktop;
  g.x = in.saved_x;
  int64_t top = std::max<int64_t>(in.saved_y, in.desktop.top);
  // Keeps a third of the height above the bottom edge: with h = 600 and a bottom of 1080, y is at
  // most 880.
  int64_t lowest = in.desktop.bottom - h / 3;
  if (top >= lowest) top = lowest;
  g.y = static_cast<int32_t>(top);
  g.at_saved_position = !off_desktop && in.save_screenpos != 0;
  return g;
}

}  // namespace sorvin
