// Start-up wiring of the settings and input layers, the counterpart of InstallVmServices: the
// VM links of the input layer, the region release on thread resets, the input hook, the Space
// and joystick choices of the env file and the user options (the settings, key and region
// built-ins are registered with every other family). The engine program calls it once, after
// LoadEnvFile and InstallVmServices, at the place in the window-hook order where the input hook
// belongs (after the command and paint hooks): ResetInput's first call adds it. The menu
// trimming must not select the joystick again.
#pragma once

#include "vm/dispatch/host_links.h"

namespace sorvin {

// host: the engine program's input host (not owned); null gives the VM's own.
void InstallInputServices(VmInputHost* host = nullptr);

}  // namespace sorvin
