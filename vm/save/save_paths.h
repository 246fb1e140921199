// Where the saved-state files live, and the one place their problems are told: the debugger
// text of the engine goes to standard error and, in development mode, the debug log.
#pragma once

#include <string>
#include <string_view>

namespace sorvin {

inline constexpr std::string_view kSystemFileName = "savedata\\sorvin_system.snm";
inline constexpr std::string_view kReadMarkFileName = "savedata\\sorvin_readmark.snm";

// The host path of an engine save name through the save-path mapping; empty when none.
std::string SaveHostPath(std::string_view engine_name);

void ReportSaveProblem(std::string_view text);

}  // namespace sorvin
