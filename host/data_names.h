// Rules on data-file names (CP932 engine names).
#pragma once

#include <string_view>

namespace sorvin {

// The last component of a name ("\" or "/" separated, lead-byte aware).
std::string_view LastNameComponent(std::string_view name);
// True when the text after the last dot of the name's last component equals ext (given without
// the dot) ignoring case; false when there is no dot.
bool HasExtension(std::string_view name, std::string_view ext);
// ".ogg" and ".wav" files, which are looked up in the data sets before the prefix folder.
bool IsSoundName(std::string_view name);
// The extensions a folder scan never indexes (links, programs, logs, tool files, texts).
bool IsIgnoredExtension(std::string_view name);
// A name that stays inside its data set: one plain component, not "." or "..", no drive.
bool IsConfinedDataName(std::string_view name);

}  // namespace sorvin
