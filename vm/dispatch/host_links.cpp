/*
 * Forwards the input layer's skip and auto mode calls to the VM and gives the settings layer the
 * VM's run mode and fast mode functions.
 */
#include "vm/dispatch/host_links.h"

#include "host/settings_links.h"
#include "vm/exec/run_mode.h"
#include "vm/exec/skip_modes.h"

namespace sorvin {

void VmInputHost::SetSkipMode(int32_t mode) { sorvin::SetSkipMode(mode); }
bool VmInputHost::IsForcedSkip() { return sorvin::IsForcedSkip(); }
bool VmInputHost::GetAutoMode() { return sorvin::GetAutoMode(); }

void InstallVmHostLinks(VmInputHost* host) {
  static VmInputHost own_host;
  // Starts from the links already set, so fields not assigned below keep their values.
  SettingsLinks links = GetSettingsLinks();
  links.is_product_mode = [] { return GetRunMode() == kRunProduct; };
  links.get_fast_mode_flag = GetFastModeFlgAr;
  links.set_fast_mode_flag = SetFastModeFlgAr;
  SetSettingsLinks(links);
  SetInputHost(host ? host : &own_host);
}

}  // namespace sorvin
