// The one script-error reporter. In development mode it names the script object and line of the
// current frame and of up to three calling frames, writes the text to the debug log, may open
// the author's editor at the line, and shows the Retry/Cancel box (Cancel ends the program).
// In product mode it does nothing at all.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/message_box.h"

namespace sorvin {

// The caller's format is always a literal of the engine, checked by the compiler; object names
// and other built text only ever go in as arguments or as the plain prefix.
void ReportScriptError(const char* format, ...) SORVIN_PRINTF(1, 2);

// Where the finished text goes: by default the debug log, the leave-full-screen callback and
// ShowFatalError. Tests install a sink to collect the texts. nullptr restores the default;
// returns the previous sink.
using ScriptErrorSink = void (*)(const std::string& text);
ScriptErrorSink SetScriptErrorSink(ScriptErrorSink sink);

// One calling level as the reporter shows it. `object` is null when the frame's code lies in
// no loaded object.
struct TErrorLevel {
  const char* object;
  int32_t line;
};

// The prefixed text for levels 0 .. d (frame d the current one): "A(1) : msg",
// "A(1).B(2) : msg", "A(1).B(2).C(3) : msg", and from depth 3 the innermost four levels followed
// by " : \n" and the message. A current level without object gives the bare message. Cut to
// 2047 bytes at a character boundary.
std::string BuildScriptErrorText(std::span<const TErrorLevel> levels, std::string_view message);

// The editor jump of the development aids; off until start-up installs it.
struct TErrorEditorLink {
  bool (*auto_open)() = nullptr;  // the AutoOpenErrorLine setting
  void (*open_at_line)(std::string_view object, int32_t line) = nullptr;
};
void SetErrorEditorLink(const TErrorEditorLink& link);

}  // namespace sorvin
