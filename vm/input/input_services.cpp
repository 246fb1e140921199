#include "vm/input/input_services.h"

#include "host/env_file.h"
#include "host/input_joystick.h"
#include "host/input_state.h"
#include "host/settings_options.h"
#include "host/settings_registry.h"
#include "vm/input/click_regions.h"

namespace sorvin {
namespace {

// The game's JOYUSE says which pads it supports; the user's stored choice only switches them
// on or off. With JOYUSE 0 the pads stay off, whatever is stored.
void SelectJoystick() {
  int32_t supported = GetEnvInt("JOYUSE", 0);
  if (supported == 0) return;
  SetJoystickUse(ReadEngineRegInt("JoyUse", 0) != 0 ? supported : 0);
}

}  // namespace

void InstallInputServices(VmInputHost* host) {
  InstallVmHostLinks(host);
  AddThreadResetHook(FreeClickRegions);
  ResetInput();
  if (GetEnvInt("ERASEONSPACE", 0) != 0) SetSpaceErases(1);
  SelectJoystick();
  LoadUserOptions();
}

}  // namespace sorvin
