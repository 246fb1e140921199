// The built-in families of the script VM. Start-up registers these together with the families
// of the other subsystems, from one list (RegisterBuiltinFamilies).
#pragma once

#include <span>

#include "vm/dispatch/builtin_registry.h"

namespace sorvin {

extern const TBuiltinFamily kInputBuiltins;     // input waits, cursor, screen mode
extern const TBuiltinFamily kWaitBuiltins;      // time and frame waits, clock rate
extern const TBuiltinFamily kSkipBuiltins;      // skip and auto modes, choice jumps, read marks
extern const TBuiltinFamily kThreadBuiltins;    // threads and run control
extern const TBuiltinFamily kDebugBuiltins;     // debugout
extern const TBuiltinFamily kEventBuiltins;     // event registration and firing
extern const TBuiltinFamily kCallBuiltins;      // calls and jumps into other script objects
extern const TBuiltinFamily kMathBuiltins;      // random numbers, clock, integers, trigonometry
extern const TBuiltinFamily kTextBuiltins;      // string slicing, comparison, search, fields
extern const TBuiltinFamily kArrayBuiltins;     // array construction and copies
extern const TBuiltinFamily kVariableBuiltins;  // variables by name

// The families above, in registration order.
std::span<const TBuiltinFamily* const> VmBuiltinFamilies();

}  // namespace sorvin
