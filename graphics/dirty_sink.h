// Where changed rectangles go. The compositor installs its dirty grid here; until then (and in
// the uninstaller and unit tests) marking does nothing.
#pragma once

#include "graphics/page.h"

namespace sorvin {

using DirtyRectSink = void (*)(TPage* page, const TPageRect& r);

// nullptr restores the no-op sink. Returns the previous sink.
DirtyRectSink SetDirtyRectSink(DirtyRectSink sink);
void MarkDirtyRect(TPage* page, const TPageRect& r);

}  // namespace sorvin
