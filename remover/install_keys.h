// The uninstaller's keys of "install.env" (CP932 values, read with the env reader). The settings
// and INI names are read once and kept; the others are read on every use.
#pragma once

#include <string>

namespace sorvin {

std::string GetInstallRegGlobal();         // "-" when missing: no settings to delete
std::string GetInstallRegLocal();          // "-" when missing
std::string GetInstallIniFile();           // "-" when missing: no INI section to remove
std::string GetInstallIniSection();        // "-" when missing
std::string GetInstallTitleBar();          // the program's title
std::string GetInstallTitleFolder();       // the shortcut folder's name: the title again
std::string GetInstallGroup();             // the menu group holding that folder; "" for none
std::string GetInstallParentFolder();      // INSTFOL: the install folder's parent's name; "" for none
std::string GetInstallReadmeButton();      // the readme button's text; "" or "-..." for none
std::string GetInstallReadmeButtonFile();  // the file that button opens
std::string GetInstallReadmeTitle();       // the readme shortcut's title
std::string GetInstallReadmeFile();        // the readme shortcut's file; "" or "-..." for none

// "<TITLEBAR> アンインストール": the dialog's title, the boxes' caption and the instance lock's name.
std::string GetRemovalTitle();

// Test aid: forgets the values read once.
void ResetInstallKeysForTesting();

}  // namespace sorvin
