// The built-in family tables of the dialogs' built-ins library, each defined at the end of its
// file in dialogs/builtins/. Start-up registers them, with every other subsystem's, from the
// one list of app/engine_builtins.h.
#pragma once

#include "vm/dispatch/builtin_registry.h"

namespace sorvin {

extern const TBuiltinFamily kDialogBuiltins;  // voice names, font selection, configuration dialog

}  // namespace sorvin
