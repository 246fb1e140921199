// The message engine joined to the script VM: its script host (code position, events, errors,
// skip and read state, waits) and the three text instructions the interpreter hands over.
#pragma once

#include <string_view>

namespace sorvin {

// Installs the VM as the message engine's script host (start-up; tests).
void InstallMessageServices();

// OP_TEXT, OP_MESSAGE and OP_CTRL on the current thread.
void RunTextInstruction(std::string_view text);
void RunMessageInstruction();
void RunControlInstruction(std::string_view code);

}  // namespace sorvin
