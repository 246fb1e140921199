// The uninstaller's start: its own folder made current, "install.env" required and read, one
// copy per title, then the main dialog (or, with assume_yes, the removal without questions).
#pragma once

#include <cstdint>
#include <string>

namespace sorvin {

struct TRemoverOptions {
  bool assume_yes = false;         // no dialog and no confirmation (scripted runs)
  bool delete_user_files = false;  // the confirmation's box, with assume_yes
  std::string program_path;        // empty: the running program's own file
};

// The program's exit code: 0 after the dialog ended (or a second copy reported itself), -1 when
// "install.env" is missing or no dialog could be shown; with assume_yes 1 when something could
// not be removed.
int32_t RunRemover(const TRemoverOptions& options);

// Opens the readme (an engine name, relative to the install folder) with the desktop's opener.
void OpenWithShell(const std::string& install_folder, const std::string& file_cp932);

}  // namespace sorvin
