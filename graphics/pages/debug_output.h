// Developer trace lines of the graphics code. Start-up points this at the debug log in
// development mode; by default lines go to standard error.
#pragma once

namespace sorvin {

using DebugOutputSink = void (*)(const char* text);

// nullptr restores the standard-error sink. Returns the previous sink.
DebugOutputSink SetGraphicsDebugSink(DebugOutputSink sink);
void GraphicsDebugOutput(const char* text);

}  // namespace sorvin
