// Where the saved-state files live, and the one place their problems are told: the debugger
// text of the engine goes to standard error and, in development mode, the debug log.
#pragma once

#include <string>
#include <string_view>

namespace sorvin {

inline constexpr std::string_view kSystemFileName = "savedata\\sorvin_system.snm";
inline constexpr std::string_view kReadMarkFileName = "savedata\\sorvin_readmark.snm";

// The host path of an engine save name through the save-path mapping; empty when none. A name
// made by ChosenSaveName is the player's own host path and is taken as it is.
std::string SaveHostPath(std::string_view engine_name);
// The save name of a file the player chose by name, anywhere on the host. Scripts give slot
// numbers only, so such names never come from a script.
std::string ChosenSaveName(std::string_view host_path);

void ReportSaveProblem(std::string_view text);

}  // namespace sorvin
