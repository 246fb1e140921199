// The engine's answers to what the script VM asks of the rest of the program: the interpreter's
// host (frames, pumping, input, settings), the dispatcher's host (input mask, cursor, screen
// mode, run control) and the input layer's host (the presenter's coordinate mapping, the menu's
// check marks and requests). Installed once by start-up.
#pragma once

#include "vm/dispatch/host_links.h"

namespace sorvin {

void InstallEngineHosts();

// The input layer's host, handed to InstallInputServices (lives for the whole process).
VmInputHost* GetEngineInputHost();

}  // namespace sorvin
