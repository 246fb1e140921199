// Opens a web address or a file with the desktop's opener. The target travels as one argument
// of the opener's argument vector, never through a shell, so no text of it can run a command.
#pragma once

#include <string>
#include <string_view>

namespace sorvin {

// A host path or address (UTF-8). False when the opener could not be started; the opener runs
// on by itself and is reaped in the background.
bool OpenWithDesktop(std::string_view target);

// The program started in place of "xdg-open" (tests); empty restores it. Returns the previous one.
std::string SetDesktopOpenerProgram(std::string program);

}  // namespace sorvin
