// The built-in family tables of the VM library, each defined at the end of its file in
// vm/builtins/. Start-up registers them, with every other subsystem's, from the one list of
// app/engine_builtins.h.
#pragma once

#include "vm/dispatch/builtin_registry.h"

namespace sorvin {

extern const TBuiltinFamily kInputBuiltins;       // input waits, cursor, screen mode
extern const TBuiltinFamily kWaitBuiltins;        // time and frame waits, clock rate
extern const TBuiltinFamily kSkipBuiltins;        // skip and auto modes, choice jumps, read marks
extern const TBuiltinFamily kThreadBuiltins;      // threads and run control
extern const TBuiltinFamily kDebugBuiltins;       // debugout
extern const TBuiltinFamily kEventBuiltins;       // event registration and firing
extern const TBuiltinFamily kCallBuiltins;        // calls and jumps into other script objects
extern const TBuiltinFamily kMathBuiltins;        // random numbers, clock, integers, trigonometry
extern const TBuiltinFamily kTextBuiltins;        // string slicing, comparison, search, fields
extern const TBuiltinFamily kArrayBuiltins;       // array construction and copies
extern const TBuiltinFamily kVariableBuiltins;    // variables by name
extern const TBuiltinFamily kTextFileBuiltins;    // comma-separated text files of the data sets
extern const TBuiltinFamily kRegistryBuiltins;    // the game's settings key, run mode, development options
extern const TBuiltinFamily kDesktopBuiltins;     // wallpaper, drops, web addresses, data sets, dialogs
extern const TBuiltinFamily kMessageBoxBuiltins;  // message boxes built from any values

// The host's settings and input, bound in the VM.
extern const TBuiltinFamily kSettingsBuiltins;  // stored options and speeds
extern const TBuiltinFamily kKeyBuiltins;       // joystick, key lock, key state
extern const TBuiltinFamily kRegionBuiltins;    // mouse position, clickable regions, mouse events

// The save and seen families of the VM library.
extern const TBuiltinFamily kSeenBuiltins;      // the system file's seen table
extern const TBuiltinFamily kSaveBuiltins;      // save point, slots, thumbnails
extern const TBuiltinFamily kSaveMenuBuiltins;  // save dialogs, system menu, save switches

}  // namespace sorvin
