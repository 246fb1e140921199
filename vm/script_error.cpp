/*
 * Formats a script error into a fixed buffer and passes it to the current sink, the default being
 * the fatal-error box.
 */
#include "vm/script_error.h"

#include <cstdarg>
#include <cstdio>

#include "platform/sjis.h"
#include "vm/run_mode.h"

namespace sorvin {
namespace {

// Passed as an argument, so percent signs in the text are not taken as formats.
void DefaultSink(const std::string& text) { ShowFatalError("%s", text.c_str()); }

ScriptErrorSink g_sink = DefaultSink;

}  // namespace

ScriptErrorSink SetScriptErrorSink(ScriptErrorSink sink) {
  ScriptErrorSink old = g_sink;
  g_sink = sink ? sink : DefaultSink;
  return old;
}

void ReportScriptError(const char* format, ...) {
  if (GetRunMode() == kRunProduct) return;
  char buf[512];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  // A formatting failure still reaches the sink, with an empty text.
  if (n < 0) buf[0] = '\0';
  g_sink(sjis::Cut(buf, sizeof buf - 1));
}

}  // namespace sorvin
