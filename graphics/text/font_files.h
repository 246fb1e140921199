// Font files a game ships and adds for its own run (load_font), removed again at exit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorvin {

enum class TLoadFontResult { kAdded, kMissing, kNotAFont };

// The engine name as given (cut to 259 bytes), else "font\<name>", opened from the file system
// relative to the game folder.
TLoadFontResult LoadFontFile(std::string_view name);
// Removes every file added above.
void RemoveFont();
// The files added so far (host paths).
const std::vector<std::string>& LoadedFontFiles();

}  // namespace sorvin
