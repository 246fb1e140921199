// The engine's rectangle by its edges, right and bottom exclusive: window areas, screen damage
// and the desktop's bounds alike. Page operations use {x, y, w, h} instead (TPageRect).
#pragma once

#include <cstdint>

namespace sorvin {

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect&) const = default;
};

}  // namespace sorvin
