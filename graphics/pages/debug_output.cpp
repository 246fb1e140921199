/*
 * Passes each trace line unchanged, with no newline added, to the installed sink, or to standard
 * error without one.
 */
#include "graphics/pages/debug_output.h"

#include <cstdio>

namespace sorvin {
namespace {
DebugOutputSink g_sink = nullptr;
}  // namespace

DebugOutputSink SetGraphicsDebugSink(DebugOutputSink sink) {
  DebugOutputSink old = g_sink;
  g_sink = sink;
  return old;
}

void GraphicsDebugOutput(const char* text) {
  if (g_sink) {
    g_sink(text);
  } else {
    std::fputs(text, stderr);
  }
}

}  // namespace sorvin
