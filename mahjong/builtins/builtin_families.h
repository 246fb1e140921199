// The built-in family table of the mahjong built-ins library, defined at the end of
// mahjong_builtins.cpp. Start-up registers it, with every other subsystem's, from the one list
// of app/engine_builtins.h.
#pragma once

#include "vm/dispatch/builtin_registry.h"

namespace sorvin {

extern const TBuiltinFamily kMahjongBuiltins;  // mahjong rules and computer players

}  // namespace sorvin
