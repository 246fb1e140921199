/*
 * Hands VM functions to the host's settings and input layers, which reach the clock, run mode and
 * skip state through links and an interface.
 */
#include "vm/host_links.h"

#include "host/input_host.h"
#include "host/settings_links.h"
#include "vm/run_mode.h"
#include "vm/skip_modes.h"
#include "vm/vm_clock.h"

namespace sorvin {
namespace {

class VmInputHost : public InputHost {
 public:
  int32_t VmClock() override { return GetVmClock(); }
  // Without the sorvin:: prefix the name would find this member and recurse.
  void SetSkipMode(int32_t mode) override { sorvin::SetSkipMode(mode); }
  bool IsForcedSkip() override { return sorvin::IsForcedSkip(); }
  bool GetAutoMode() override { return sorvin::GetAutoMode(); }
};

}  // namespace

void InstallVmHostLinks() {
  static VmInputHost input_host;
  // Links not set below keep their present values.
  SettingsLinks links = GetSettingsLinks();
  links.is_product_mode = [] { return GetRunMode() == kRunProduct; };
  links.get_fast_mode_flag = GetFastModeFlgAr;
  links.set_fast_mode_flag = SetFastModeFlgAr;
  SetSettingsLinks(links);
  SetInputHost(&input_host);
}

}  // namespace sorvin
