/*
 * Forwards marks through one shared function pointer; the setter returns the old one so it can be
 * put back.
 */
#include "graphics/dirty_sink.h"

namespace sorvin {
namespace {
DirtyRectSink g_sink = nullptr;
}  // namespace

DirtyRectSink SetDirtyRectSink(DirtyRectSink sink) {
  DirtyRectSink old = g_sink;
  g_sink = sink;
  return old;
}

void MarkDirtyRect(TPage* page, const TPageRect& r) {
  if (g_sink) g_sink(page, r);
}

}  // namespace sorvin
