// Connects the host's settings and input layers to the VM: the run mode, the skip-read-only
// flag and the skip modes that the input keys switch. Start-up calls this once, before the
// first run. (The VM clock is pushed down by the tick instead.)
#pragma once

#include "host/input_host.h"

namespace sorvin {

// The input layer's view of the VM. The engine program derives from it for what lies above the
// VM (the presenter's coordinate mapping, the menu's check marks, the menu-request flag).
class VmInputHost : public InputHost {
 public:
  void SetSkipMode(int32_t mode) override;
  bool IsForcedSkip() override;
  bool GetAutoMode() override;
};

// host: the input layer's host from now on (not owned); null gives a VmInputHost of its own.
void InstallVmHostLinks(VmInputHost* host = nullptr);

}  // namespace sorvin
