// Helpers shared inside graphics/ that are not part of the blitters' interface.
#pragma once

#include <cstdint>

#include "graphics/pages/page.h"

namespace sorvin {

// Fills an in-page rectangle without reporting it: the scaled copies clear mask planes this
// way and leave marking to their callers.
void FillRectUnmarked(TPage* page, const TPageRect& r, uint32_t colour);

}  // namespace sorvin
