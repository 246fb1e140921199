// Where changed rectangles go: by default the dirty grids (graphics/screen/compositor.h), which mark
// nothing while no page has a grid (the uninstaller, the pixel tests). Tests may record instead.
#pragma once

#include "graphics/pages/page.h"

namespace sorvin {

using DirtyRectSink = void (*)(TPage* page, const TPageRect& r);

// nullptr restores the dirty-grid sink. Returns the previous sink.
DirtyRectSink SetDirtyRectSink(DirtyRectSink sink);
void MarkDirtyRect(TPage* page, const TPageRect& r);

}  // namespace sorvin
