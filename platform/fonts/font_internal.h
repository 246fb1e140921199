// Shared by the files of the font layer only.
#pragma once

#include <fontconfig/fontconfig.h>

#include <string>

namespace sorvin::fonts {

// fontconfig's half of AddAppFontFile, after FreeType has read the file.
bool AddFontFileToConfig(const std::string& host_path);
// The font layer's own configuration (with the app fonts and aliases); null when none loaded.
FcConfig* FontLayerConfig();

}  // namespace sorvin::fonts
