// The line for standard error when start-up finds no settings file: the folder, why, and the
// data sets it looked in, so that a user who sees only the box knows where to look.
#pragma once

#include <string>

namespace sorvin {

// One line without its line end. `folder` is the host path that was looked in.
std::string DescribeMissingSettingsFile(const std::string& folder, const std::string& settings_name);

}  // namespace sorvin
