/*
 * Appends time-stamped lines to the debug log and turns stack values into text. Path and time come
 * through replaceable function pointers that are called anew for each line, so a new resolver or
 * time source takes effect with the next write. OpenDebugLog resolves the path the same way and
 * therefore opens the file being written.
 */
#include "vm/errors/debug_log.h"

#include <cstdio>

#include "host/callbacks.h"
#include "platform/desktop_open.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "vm/exec/exec_context.h"
#include "vm/exec/run_mode.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

std::string SameName(std::string_view name) { return std::string(name); }

bool RealLocalTime(std::tm& out) {
  std::time_t now = std::time(nullptr);
  return localtime_r(&now, &out) != nullptr;
}

void XdgOpen(const std::string& path) { OpenWithDesktop(path); }

DebugLogPathResolver g_resolve = SameName;
LocalTimeSource g_time = RealLocalTime;
DesktopOpener g_opener = XdgOpen;

// The resolver gives an engine name ("\" between folders); files open by their host path.
std::optional<std::string> LogHostPath() { return EngineToHostPath(g_resolve("debugout.log")); }

const char* ArrayLabel(int32_t type) {
  switch (type) {
    case kTypeIntArray:
      return "[INT_ARRAY] ";
    case kTypeFloatArray:
      return "[FIXED_ARRAY] ";
    default:
      return "[STRING_ARRAY] ";
  }
}

}  // namespace

void SetDebugLogPathResolver(DebugLogPathResolver resolver) { g_resolve = resolver ? resolver : SameName; }
void SetLocalTimeSource(LocalTimeSource source) { g_time = source ? source : RealLocalTime; }
void SetDesktopOpener(DesktopOpener opener) { g_opener = opener ? opener : XdgOpen; }

std::string FormatDebugLogLine(const std::tm& t, std::string_view text) {
  char stamp[32];
  // tm_year counts from 1900 and tm_mon from 0: year 124, month 2, day 5 at 9:07 gives
  // "240305_0907 ".
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d_%02d%02d ", (t.tm_year + 1900) % 100, (t.tm_mon + 1) % 100,
                t.tm_mday % 100, t.tm_hour % 100, t.tm_min % 100);
  std::string line = stamp;
  line += text;
  line += "\r\n";  // the log keeps the line end of its Windows readers
  return line;
}

void WriteDebugLog(std::string_view text) {
  if (GetRunMode() == kRunProduct) return;
  std::tm t{};
  // A failed source may leave fields half filled, so they are zeroed and the stamp reads
  // "000100_0000".
  if (!g_time(t)) t = std::tm{};
  std::string line = FormatDebugLogLine(t, text);
  // When the name has no host path, the line is dropped silently.
  if (std::optional<std::string> path = LogHostPath()) AppendHostFile(*path, line);
}

std::string FormatArgs(int32_t n) {
  const TExecContext& c = GetExecContext();
  // A context without top or base counts as an empty stack. A negative n also gives an empty text,
  // since the loop below never starts.
  int32_t available = c.top && c.base ? *c.top - *c.base : 0;
  if (n > available) n = available;
  std::string out;
  // The size is tested before each value, so the last one may overshoot the limit; the final Cut
  // trims it.
  for (int32_t k = 0; k < n && out.size() <= kFormatArgsMax; ++k) {
    const TValue* v = TopValue(k);
    // The largest float printed with "%f " takes 48 characters including sign and blank, so it
    // fits.
    char num[64];
    switch (v->type) {
      case kTypeInt:
        std::snprintf(num, sizeof num, "%d ", v->i);
        out += num;
        break;
      case kTypeFloat:
        std::snprintf(num, sizeof num, "%f ", static_cast<double>(FloatFromBits(v->bits)));
        out += num;
        break;
      case kTypeString:
        // A null string still adds its blank, as an empty one does.
        if (v->str) out += v->str->view();
        out += ' ';
        break;
      default:
        out += ArrayLabel(v->type);
    }
  }
  return sjis::Cut(out, kFormatArgsMax);
}

void OpenDebugLog() {
  RunLeaveFullScreenCallback();
  if (std::optional<std::string> path = LogHostPath()) g_opener(*path);
}

}  // namespace sorvin
