/*
 * Sorts the lines of an env file into the lists of g_sections, one list per known section header.
 * ReadInstallEnvSections has to run before GetInstallSections returns anything but empty lists. It
 * shows a message and calls QuitProcess when the file cannot be read or a section is left open.
 */
#include "remover/install_sections.h"

#include "host/file_layer.h"
#include "host/message_box.h"
#include "platform/exit.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

TInstallSections g_sections;

// The member pointer names the list a header fills, so one loop serves all sections.
struct SectionHeader {
  std::string_view header;
  std::string_view name;
  std::vector<std::string> TInstallSections::*list;
};

// The closing bracket is part of each header, so "[delfiles_user]" does not match "[delfiles]" and
// the order of the rows does not matter.
constexpr SectionHeader kHeaders[] = {
    {"[delfiles]", "delfiles", &TInstallSections::delfiles},
    {"[delfiles_user]", "delfiles_user", &TInstallSections::delfiles_user},
    {"[ini]", "ini", &TInstallSections::ini},
    {"[reg]", "reg", &TInstallSections::reg},
};

// Lines are read whole, however long: a cut line would turn the tail of a long path into an
// entry of its own. A NUL ends the line's text, as it would in a C string.
std::string_view TrimmedLine(std::string_view line) {
  line = line.substr(0, line.find('\0'));
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= 0x20) line.remove_suffix(1);
  return line;
}

}  // namespace

// The lines "[ini]", "a.ini", "-" put "a.ini" in the ini list and give true. Without the "-" the
// entry is stored all the same, but the result is false and unclosed is "ini".
bool ParseInstallSections(std::string_view bytes, TInstallSections& out, std::string* unclosed) {
  const SectionHeader* current = nullptr;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = TrimmedLine(bytes.substr(pos, end - pos));
    // For a last line without a line end this passes the size, which ends the loop.
    pos = end + 1;
    if (line.empty() || line.starts_with("//") || line.starts_with(";")) continue;
    // Stops reading but closes nothing: a section open at this point counts as unclosed.
    if (line.starts_with("EOF")) break;
    if (line.starts_with("-")) {
      current = nullptr;
      continue;
    }
    const SectionHeader* header = nullptr;
    for (const auto& h : kHeaders) {
      if (line.starts_with(h.header)) {
        header = &h;
        break;
      }
    }
    // A new header takes over from an open section without a "-" between them. A bracketed line
    // that is not in kHeaders is stored as an ordinary entry of the open section.
    if (header) {
      (out.*(header->list)).clear();  // a repeated header replaces what came before
      current = header;
    } else if (current) {
      (out.*(current->list)).emplace_back(line);
    }
  }
  if (current && unclosed) *unclosed = std::string(current->name);
  return current == nullptr;
}

void ReadInstallEnvSections(std::string_view file_name) {
  std::string bytes;
  if (!ReadDataFile(file_name, bytes)) {
    ShowFatalError(Jp("[%s]ファイルを開けませんでした。"), std::string(file_name).c_str());
    QuitProcess(-1);
  }
  std::string unclosed;
  if (!ParseInstallSections(bytes, g_sections, &unclosed)) {
    ShowFatalError(Jp("[設定.env]の[%s]が終了していません"), unclosed.c_str());
    QuitProcess(-1);
  }
}

// Refers to the shared object itself, so a later read or reset shows through it.
const TInstallSections& GetInstallSections() { return g_sections; }

void ResetInstallSectionsForTesting() { g_sections = TInstallSections{}; }

}  // namespace sorvin
