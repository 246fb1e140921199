// The built-in families of the host's settings and input, bound in the VM. Start-up registers
// them with the other families (RegisterBuiltinFamilies).
#pragma once

#include <span>

#include "vm/dispatch/builtin_registry.h"

namespace sorvin {

extern const TBuiltinFamily kSettingsBuiltins;  // stored options and speeds
extern const TBuiltinFamily kKeyBuiltins;       // joystick, key lock, key state
extern const TBuiltinFamily kRegionBuiltins;    // mouse position, clickable regions, mouse events

std::span<const TBuiltinFamily* const> HostBuiltinFamilies();

}  // namespace sorvin
