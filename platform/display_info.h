// The primary display as the window system reports it.
#pragma once

#include <cstdint>

namespace sorvin {

// The desktop size of display 0 in pixels; false when the video system cannot tell.
bool QueryDesktopSize(int32_t* width, int32_t* height);

}  // namespace sorvin
