// The command line of sorvexec: [GAME_FOLDER] [/DEBUG:N], in any order, or --help.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sorvin {

constexpr const char* kUsageLine = "usage: sorvexec [GAME_FOLDER] [/DEBUG:N]";

struct TCommandLine {
  bool help = false;         // "--help": print the usage line and end
  std::string game_folder;   // host path; empty: the current folder
  std::string debug_switch;  // "/DEBUG:N" as given, empty when absent
  std::string joined;        // every argument, blank-separated, for the debugger link
};

// nullopt (with the reason) for more than one folder or a /DEBUG: without a number.
std::optional<TCommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* why);

}  // namespace sorvin
