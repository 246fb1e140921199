// The font and free-text built-ins of the scripts.
#pragma once

#include "vm/dispatch/builtin_registry.h"

namespace sorvin {

extern const TBuiltinFamily kFontBuiltins;

// Hooks the text code into the VM: styles freed with their thread, the skip state for font
// mode 2. Safe to call again.
void InstallFontServices();

}  // namespace sorvin
