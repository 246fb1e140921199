/*
 * Sorts each argument in one pass by its spelling into help, debugger switch or game folder, and
 * gives up at the first one that does not fit.
 */
#include "app/command_line.h"

#include <cctype>

namespace sorvin {
namespace {

constexpr std::string_view kDebugPrefix = "/DEBUG:";

bool IsDecimal(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::optional<TCommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* why) {
  TCommandLine out;
  for (const std::string& a : args) {
    if (!out.joined.empty()) out.joined += ' ';
    out.joined += a;
    if (a == "--help") {
      out.help = true;
    } else if (a.rfind(kDebugPrefix, 0) == 0) {
      // "/DEBUG:12" leaves "12" and passes; a bare "/DEBUG:" leaves nothing, which IsDecimal
      // refuses.
      if (!IsDecimal(std::string_view(a).substr(kDebugPrefix.size()))) {
        if (why) *why = "the debugger switch needs a number: " + a;
        return std::nullopt;
      }
      // A repeated switch replaces the earlier one, unlike a second folder.
      out.debug_switch = a;
    } else if (out.game_folder.empty() && !a.empty()) {
      out.game_folder = a;
    } else {
      if (why) *why = "more than one game folder: " + a;
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace sorvin
