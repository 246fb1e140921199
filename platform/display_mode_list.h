// The full-screen modes of a display as the window system lists them.
#pragma once

#include <cstdint>
#include <vector>

namespace sorvin {

struct TDisplayMode {
  int32_t width = 0, height = 0, bits = 0, refresh = 0;  // refresh 0: unknown
};

// The modes of display `display` in the window system's order; empty when the video system
// cannot tell. Starts the video system for the query when it is not running.
std::vector<TDisplayMode> QueryDisplayModes(int display = 0);

}  // namespace sorvin
