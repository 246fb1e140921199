// One decoded movie picture as rows of B, G, R, X bytes, owned by the player that made it.
#pragma once

#include <cstdint>

namespace sorvin {

struct VideoFrame {
  const uint8_t* bgrx = nullptr;
  int32_t width = 0, height = 0, stride = 0;
  uint32_t serial = 0;  // changes with every new picture, so a consumer uploads it once
};

}  // namespace sorvin
