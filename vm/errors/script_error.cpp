/*
 * Builds the text of a script error and passes it to the sink. ReportScriptError drives the steps:
 * refresh the watch, format the message, fetch the calling levels, perhaps jump in the editor,
 * then call the sink last. The hooks are shared static pointers; sink and context source fall back
 * to defaults on null, while the watch and editor hooks may stay null and are tested before use.
 */
#include "vm/errors/script_error.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "host/callbacks.h"
#include "platform/sjis.h"
#include "vm/errors/debug_log.h"
#include "vm/errors/script_error_levels.h"
#include "vm/exec/run_mode.h"

namespace sorvin {
namespace {

constexpr size_t kErrorTextMax = 2047;

void DefaultSink(const std::string& text) {
  // Logged before the box is shown, because cancelling the box ends the program and the text would
  // be lost.
  WriteDebugLog(text);
  RunLeaveFullScreenCallback();
  ShowFatalError("%s", text.c_str());
}

ScriptErrorSink g_sink = DefaultSink;
TErrorEditorLink g_editor;
TErrorContext NoContext() { return {}; }
ErrorContextSource g_context = NoContext;
WatchRefresh g_watch = nullptr;

std::string FormatMessage(const char* format, va_list ap) {
  va_list again;
  // The first vsnprintf uses up ap, so the copy for a second pass must be taken beforehand.
  va_copy(again, ap);
  char small[512];
  int n = std::vsnprintf(small, sizeof small, format, ap);
  std::string out;
  if (n < 0) {
    out.clear();
  } else if (static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else {
    // vsnprintf also writes a terminator: for n = 600 the buffer is 601 bytes, then shrinks back
    // to 600.
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, again);
    out.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return sjis::Cut(out, kErrorTextMax);
}

void AppendLevel(std::string& out, const TErrorLevel& level) {
  out += level.object ? level.object : "?";
  out += '(';
  out += std::to_string(level.line);
  out += ')';
}

void JumpToEditor(const TErrorContext& ctx) {
  if (!g_editor.auto_open || !g_editor.open_at_line || !g_editor.auto_open()) return;
  // Needs at least one level; the caller checks this and that the current level has an object.
  const TErrorLevel& current = ctx.levels.back();
  g_editor.open_at_line(current.object, current.line);
  if (ctx.outer_target.object) g_editor.open_at_line(ctx.outer_target.object, ctx.outer_target.line);
}

}  // namespace

ScriptErrorSink SetScriptErrorSink(ScriptErrorSink sink) {
  ScriptErrorSink old = g_sink;
  g_sink = sink ? sink : DefaultSink;
  return old;
}

void SetErrorContextSource(ErrorContextSource source) { g_context = source ? source : NoContext; }
void SetWatchRefresh(WatchRefresh refresh) { g_watch = refresh; }

void SetErrorEditorLink(const TErrorEditorLink& link) { g_editor = link; }

std::string BuildScriptErrorText(std::span<const TErrorLevel> levels, std::string_view message) {
  if (levels.empty() || !levels.back().object) return sjis::Cut(message, kErrorTextMax);
  size_t depth = levels.size() - 1;
  // Keeps the innermost four levels: depth 5 gives first = 2 and shows levels 2 to 5, depth 2
  // shows 0 to 2.
  size_t first = depth >= 3 ? depth - 3 : 0;
  std::string out;
  for (size_t k = first; k <= depth; ++k) {
    if (k > first) out += '.';
    AppendLevel(out, levels[k]);
  }
  out += depth >= 3 ? " : \n" : " : ";
  out += message;
  return sjis::Cut(out, kErrorTextMax);
}

void ReportScriptError(const char* format, ...) {
  if (GetRunMode() == kRunProduct) return;
  if (g_watch) g_watch();
  va_list ap;
  va_start(ap, format);
  std::string message = FormatMessage(format, ap);
  va_end(ap);
  TErrorContext ctx = g_context();
  // Without a named current object there is nowhere to jump, but the message still reaches the
  // sink.
  if (!ctx.levels.empty() && ctx.levels.back().object) JumpToEditor(ctx);
  g_sink(BuildScriptErrorText(ctx.levels, message));
}

}  // namespace sorvin
