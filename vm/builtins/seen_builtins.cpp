// The seen table of the system file.
// Not written yet: a script that calls one is told its name until a handler replaces its row.
#include "vm/dispatch/builtin_families.h"

namespace sorvin {
namespace {

constexpr TBuiltinRow kRows[] = {
    NotYetWritten(0xeb5cc468, "seen_set"),
    NotYetWritten(0x99a5de25, "seen_check"),
};

}  // namespace

const TBuiltinFamily kSeenBuiltins{"seen", kRows};

}  // namespace sorvin
