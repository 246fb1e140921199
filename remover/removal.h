// The removal behind the uninstall button: rights, install folder, confirmation, the installed
// and (when asked) the user's files, settings, shortcuts, the INI section, the leftover check,
// the uninstall entry, and last the program's own file and the emptied folders.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "remover/install_sections.h"
#include "remover/removal_places.h"
#include "remover/removal_report.h"

namespace sorvin {

// What a removal asks and tells the user. Texts are CP932.
class RemovalUi {
 public:
  virtual ~RemovalUi() = default;
  // The confirmation for the folder; nullopt when not confirmed, else whether the box
  // "セーブファイルも削除する" was ticked.
  virtual std::optional<bool> Confirm(const std::string& folder) = 0;
  virtual void Info(const std::string& text) = 0;
  virtual void Error(const std::string& text) = 0;
};

// The install.env values a removal uses (CP932).
struct TRemovalSettings {
  std::string reg_global = "-", reg_local = "-";
  std::string ini_file = "-", ini_section = "-";
  std::string title, group, parent_folder;
  std::string readme_title, readme_file;
};
// The values from the loaded "install.env".
TRemovalSettings LoadRemovalSettings();

// 0: the main dialog ends; -1: it stays open (rights missing, no folder, not confirmed).
int32_t RunRemoval(const TRemovalPlaces& places, const TRemovalSettings& settings,
                   const TInstallSections& sections, RemovalUi& ui, TRemovalReport& report);

// Writability of the folder and its parent, the stand-in for the administrator test; creates
// nothing.
bool CheckAdministratorRights(const std::string& install_folder);

}  // namespace sorvin
