// The engine's debugger link over the socket named by "/DEBUG:N" (an inherited descriptor):
// attaching at start-up, the hook through which the debugger's requests arrive, the break test
// of the line instruction and the going-away notice at exit.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/window.h"

namespace sorvin {

// The descriptor after "/DEBUG:" (up to 13 characters, read as a decimal number); 0 when the
// switch is absent or names nothing.
int32_t ParseDebugSwitch(std::string_view command_line);

// Nothing without the switch. A descriptor that is not a stream socket is reported and ignored.
// Otherwise registers the exit handler, the window hook and the socket's poll, and runs the
// start-up handshake, which returns once the debugger resumes (or goes away).
void AttachDebugger(std::string_view command_line);
// True while a debugger is attached; the line instruction asks for the break test only then.
bool DebuggerAttached();
void CheckDebuggerBreak(int32_t line);
// Exit handler: the going-away notice.
void DetachDebugger();
// The main-window hook for the debugger's messages.
int32_t HandleDebuggerMessage(Window* window, uint32_t message, WParam wParam, LParam lParam);

// Test aid: attaches to a descriptor the test made, without the start-up handshake; and
// forgets the link (closing its socket).
void AttachDebuggerSocketForTesting(int fd);
void ForgetDebuggerForTesting();

}  // namespace sorvin
