// The sections of "install.env" that list what the uninstaller deletes: "[delfiles]" (installed
// files), "[delfiles_user]" (the user's saves, deleted when asked), "[ini]" and "[reg]" (read,
// not used). The key lines of the same file are read by the env reader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorvin {

// Entries as written (CP932), whole lines with their trailing blanks cut, in file order.
struct TInstallSections {
  std::vector<std::string> delfiles;
  std::vector<std::string> delfiles_user;
  std::vector<std::string> ini;
  std::vector<std::string> reg;
};

// Parses the bytes of the file. Returns false when a section is still open at the end (or at
// "EOF"); `unclosed` then holds its name ("delfiles", "delfiles_user", "ini" or "reg").
bool ParseInstallSections(std::string_view bytes, TInstallSections& out, std::string* unclosed);

// Reads the file through the file layer into the uninstaller's lists. A file that does not open
// or a section left open shows the fatal box, and the program ends with -1.
void ReadInstallEnvSections(std::string_view file_name);
const TInstallSections& GetInstallSections();

// Test aid: empties the lists.
void ResetInstallSectionsForTesting();

}  // namespace sorvin
