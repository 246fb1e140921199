// Opens a web address or a file with the desktop's opener. The target travels as one argument
// of the opener's argument vector, never through a shell, so no text of it can run a command.
#pragma once

#include <string>
#include <string_view>

namespace sorvin {

// CP932 target, converted to UTF-8 at the boundary. False when the opener could not be started;
// the opener runs on by itself and is reaped in the background.
bool OpenWithDesktop(std::string_view target_cp932);

// The program started in place of "xdg-open"; empty restores it. Returns the previous one.
std::string SetDesktopOpener(std::string program);

}  // namespace sorvin
