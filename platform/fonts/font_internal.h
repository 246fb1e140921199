// Shared by the files of the font layer only.
#pragma once

#include <string>

namespace sorvin::fonts {

// fontconfig's half of AddAppFontFile, after FreeType has read the file.
bool AddFontFileToConfig(const std::string& host_path);

}  // namespace sorvin::fonts
