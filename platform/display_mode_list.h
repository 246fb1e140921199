// The full-screen modes of the primary display as the window system lists them.
#pragma once

#include <cstdint>
#include <vector>

namespace sorvin {

struct TDisplayModeInfo {
  int32_t width = 0, height = 0, bits = 0, refresh = 0;  // refresh 0: unknown
};

// In the window system's order; empty when the video system cannot tell.
std::vector<TDisplayModeInfo> QueryDisplayModes();

}  // namespace sorvin
