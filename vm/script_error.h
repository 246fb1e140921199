// The one script-error reporter. Its full form (calling levels, debug log, editor jump) belongs
// to the error-reporting code, which installs itself with SetScriptErrorSink; until then the
// text is shown in the Retry/Cancel box of ShowFatalError. Silent in product mode.
#pragma once

#include <string>

#include "host/message_box.h"

namespace sorvin {

using ScriptErrorSink = void (*)(const std::string& text);

void ReportScriptError(const char* format, ...) SORVIN_PRINTF(1, 2);

// nullptr restores the default; returns the previous sink.
ScriptErrorSink SetScriptErrorSink(ScriptErrorSink sink);

}  // namespace sorvin
