/*
 * Passes changed rectangles to one replaceable function, which is MarkDirtyGrids at the start and
 * again whenever nullptr is set.
 */
#include "graphics/pages/dirty_sink.h"

#include "graphics/screen/compositor.h"

namespace sorvin {
namespace {
DirtyRectSink g_sink = MarkDirtyGrids;
}  // namespace

DirtyRectSink SetDirtyRectSink(DirtyRectSink sink) {
  DirtyRectSink old = g_sink;
  g_sink = sink ? sink : MarkDirtyGrids;
  return old;
}

void MarkDirtyRect(TPage* page, const TPageRect& r) { g_sink(page, r); }

}  // namespace sorvin
