// Connects the host's settings and input layers to the VM: the run mode, the skip-read-only
// flag, the VM clock and the skip modes. Start-up calls this once, before the first run.
#pragma once

namespace sorvin {

void InstallVmHostLinks();

}  // namespace sorvin
