// The scalable Japanese faces the font layer can draw, for the font choice of the settings
// dialogs. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace sorvin::fonts {

struct TFaceListEntry {
  std::string name;          // CP932: the family's Japanese name where it has one
  bool fixed_pitch = false;  // monospace, dual-width or character-cell
};

// One entry per family, sorted by name; families whose name does not convert to CP932 are left
// out.
std::vector<TFaceListEntry> ListJapaneseFaces();

}  // namespace sorvin::fonts
