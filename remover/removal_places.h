// Where the uninstaller works on Linux: the install folder is the folder of its own program
// file; shortcuts are freedesktop ".desktop" files below the menu folders and on the desktop
// folder of "user-dirs.dirs"; the uninstall entry is a file below $XDG_DATA_HOME/sorvin/uninstall;
// INI files live below $XDG_CONFIG_HOME/sorvin/ini. All are host paths (UTF-8).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvin {

struct TRemovalPlaces {
  std::string program_path;    // the uninstaller's own file
  std::string install_folder;  // its folder
  std::string home;
  std::vector<std::string> menu_roots;  // the user's "applications" folder, and the system's for root
  std::string desktop_folder;
  std::string uninstall_folder;
  std::string ini_folder;
};

// The places from the environment ($HOME, $XDG_DATA_HOME, $XDG_CONFIG_HOME, user-dirs.dirs).
TRemovalPlaces FindRemovalPlaces(const std::string& program_path);
// The folder part of a host path ("/" for "/x"); empty when it has no "/".
std::string HostFolderOf(const std::string& path);

// The path of the running program (/proc/self/exe); empty when it cannot be read.
std::string OwnProgramPath();

// The desktop folder named by the text of a "user-dirs.dirs" file, "$HOME/..." expanded;
// nullopt when it names none (or only a relative one).
std::optional<std::string> ParseDesktopDir(std::string_view user_dirs, const std::string& home);

// A name from game data (CP932) as one file name: "/" and "\" become "_"; nullopt when it is
// empty, "." or "..", or no text.
std::optional<std::string> CleanseFileName(std::string_view name_cp932);

// True for folders a removal must never empty: "/", a folder right below it, and the home folder.
bool IsForbiddenInstallFolder(const std::string& folder, const std::string& home);

}  // namespace sorvin
