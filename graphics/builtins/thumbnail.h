// The save thumbnail: a page rectangle reduced to a small picture of B, G, R bytes, and such a
// picture drawn back into a page.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/pages/page.h"

namespace sorvin {

// The rectangle (inside the 24-bit page) cut into w x h cells; each output pixel averages four
// samples of its cell at fifths of the cell's size, byte by byte. w, h >= 1.
std::string ReduceToThumbnail(const TPage& page, const TPageRect& source, int32_t w, int32_t h);

// Copies the w x h picture into the 24-bit page at (x, y), clipped, and marks it dirty; false
// when nothing was left to draw.
bool DrawThumbnail(TPage* page, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& pixels);

}  // namespace sorvin
