// The main window's menu: the bar chosen by the edition keys, trimmed at start-up by further env
// and registry keys, and its check marks and greyed items kept in step with the game's state.
// The env values read here are read once and kept for the run. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/menu_resources.h"
#include "platform/menu_model.h"

namespace sorvin {

// The env switches the menu code reads, as read at their first use.
struct TMenuSettings {
  TMenuEdition edition = TMenuEdition::kMain;
  int32_t noconfig = 0, gui_exit_dlg = 0, loadsave_disable = 0, nosaveas = 0, capture_disable = 0,
          fn_disable = 0, joyuse = 0, ignore_screen_mode = 0;
  std::string help_file;  // "none" when there is none
};
const TMenuSettings& MenuSettings();

// The edition from the keys ZEPAMENU, UXAMENU, QELMENU, NOCONFIG: the first nonzero one wins.
TMenuEdition MenuEditionFromEnv();

// Loads the named bar into the main menu (an unknown name gives the plain bar).
void SelectMenuResource(std::string_view resource_name);
Menu& MainMenu();
TMenuEdition CurrentMenuEdition();

// The start-up trimming: deletes, greys and checks items by the env and registry keys, and
// writes MovieDisableMenu "1" while the movie item is to stay.
void TrimMenu();
// Check marks and greyed items from the screen mode, the save and choice flags and the options.
void UpdateMenuState();
void CheckMenuItem(int32_t id, bool checked);
void EnableMenuItem(int32_t id, bool enabled);

// F1 and the help item: the shell opens HELP_FILE unless it is "none" (after leaving full screen).
void OpenHelpFile();

// A dropped script source, kept with its folder (without the trailing separator) for the
// compiler. A path of 260 bytes or more is refused whole rather than cut: false, nothing kept.
bool RememberDroppedFile(std::string_view path);
void ForgetDroppedFile();
const std::string& GetDroppedFolder();

// Test aid: the settings unread, an empty menu, no drop.
void ResetMenusForTesting();

}  // namespace sorvin
