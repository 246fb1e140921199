// The steps of a removal outside the install folder: the engine's settings, the menu and
// desktop shortcuts, the INI section and the uninstall entry. Names from "install.env" become
// file names only through CleanseFileName; a step whose names are unusable does nothing.
#pragma once

#include <string>
#include <string_view>

#include "remover/removal_places.h"
#include "remover/removal_report.h"

namespace sorvin {

// Deletes the settings key <global>\<local> and then <global> when nothing is left in it.
// Names that are empty or begin with "-" mean none; names with separators or ".." are refused.
void DeleteSettingsKeys(std::string_view reg_global, std::string_view reg_local, TRemovalReport& report);

struct TShortcutNames {
  std::string title;         // TITLEBAR (CP932)
  std::string group;         // INST_GROUP, "" for none
  std::string readme_title;  // INSTREADME for the shortcut
  std::string readme_file;   // its file; "" or "-..." means there is no readme shortcut
};
// <root>/[group/]title/{title, "title <readme>", "title アンインストール"}.desktop in every menu
// root, then the emptied folders.
void DeleteStartMenuShortcuts(const TRemovalPlaces& places, const TShortcutNames& names,
                              TRemovalReport& report);
// <desktop>/<title>.desktop.
void DeleteDesktopShortcut(const TRemovalPlaces& places, std::string_view title, TRemovalReport& report);
// <uninstall folder>/Tolvu<title>.
void DeleteUninstallEntry(const TRemovalPlaces& places, std::string_view title, TRemovalReport& report);

// Removes [section] with its lines from <ini folder>/<file>; the rest of the file is kept.
void RemoveIniSection(const TRemovalPlaces& places, std::string_view file, std::string_view section,
                      TRemovalReport& report);
// The text without the section: from its header (compared ignoring case and blanks) up to the
// next header.
std::string WithoutIniSection(std::string_view text, std::string_view section);

}  // namespace sorvin
