/*
 * Formats the listed variables into one line for the status strip. UpdateVariableWatch decides
 * whether a refresh is due, then FormatVariableWatch splits the list, looks each name up by hash
 * and lets AppendValue write its value.
 */
#include "dialogs/devaids/variable_watch.h"

#include <cstdio>

#include "host/crc32.h"
#include "platform/clock.h"
#include "platform/sjis.h"
#include "platform/status_strip.h"
#include "vm/values/var_table.h"

namespace sorvin {
namespace {

constexpr size_t kWatchTextMax = 511;
constexpr int32_t kRefreshMs = 10;

std::string g_list;
uint32_t g_last_refresh = 0;

void AppendValue(std::string& out, const TValue* v) {
  char number[64];
  // Missing variables and arrays are sorted out first, so the last branch is left with the string
  // case.
  if (!v || IsArrayType(v->type)) {
    out += "??? ";
  } else if (v->type == kTypeInt) {
    std::snprintf(number, sizeof number, "%d ", v->i);
    out += number;
  } else if (v->type == kTypeFloat) {
    std::snprintf(number, sizeof number, "%e ", static_cast<double>(FloatFromBits(v->bits)));
    out += number;
  } else {
    std::string_view text = v->str ? v->str->view() : std::string_view();
    out += '"';
    // The text ends at its first zero byte; without one, find gives npos and the whole string is
    // taken.
    out += text.substr(0, text.find('\0'));
    out += "\" ";
  }
}

}  // namespace

void SetWatchList(std::string_view names) { g_list = names; }
const std::string& GetWatchList() { return g_list; }

std::string FormatVariableWatch(std::string_view names) {
  std::string out;
  size_t start = 0;
  while (start <= names.size() && out.size() < kWatchTextMax) {
    size_t blank = sjis::FindChar(names, ' ', start);
    std::string_view name = names.substr(start, blank == sjis::npos ? sjis::npos : blank - start);
    // After the last name start moves past the end, which stops the loop. A trailing blank leaves
    // start equal to the size and yields one empty name, skipped below.
    start = blank == sjis::npos ? names.size() + 1 : blank + 1;
    if (name.empty() || (name[0] != '@' && name[0] != '#')) continue;
    std::string full(name);
    // The search starts at 1 because the first character may itself be "@": "@x" becomes
    // "@x@GLOBAL", while "@x@LIB" stays as it is.
    if (sjis::FindChar(name, '@', 1) == sjis::npos) full += "@GLOBAL";
    AppendValue(out, FindGlobalVariableByHash(Crc32String(full)));
  }
  return sjis::Cut(out, kWatchTextMax);
}

void UpdateVariableWatch() {
  if (!HasStatusStrip() || g_list.empty()) return;
  uint32_t now = NowMs();
  // The unsigned difference survives a wrap of the clock: now 5 and last 0xFFFFFFFB give 10, so a
  // refresh is due. A clock that jumps back by 10 ms or more also refreshes at once.
  const int32_t since = static_cast<int32_t>(now - g_last_refresh);
  if (since > -kRefreshMs && since < kRefreshMs) return;
  g_last_refresh = now;
  SetStatusStripText(FormatVariableWatch(g_list));
}

void ResetVariableWatchForTesting() {
  g_list.clear();
  g_last_refresh = 0;
}

}  // namespace sorvin
