// The engine's answers to what the script VM and the input layer ask above themselves: the
// interpreter's host (frames, pumping, menu requests, settings), the dispatcher's host (menus,
// screen mode, run control) and the input layer's host (the menu's check marks and requests).
// Installed once by start-up.
#pragma once

#include "vm/dispatch/host_links.h"

namespace sorvin {

void InstallEngineHosts();

// The input layer's host, handed to InstallInputServices (lives for the whole process).
VmInputHost* GetEngineInputHost();

// The menu-command hook's host (lives for the whole process).
class MenuCommandHost;
MenuCommandHost* GetEngineMenuCommandHost();

}  // namespace sorvin
