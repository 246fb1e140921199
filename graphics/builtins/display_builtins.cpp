// The view rectangle, window size and full-screen modes.
// Not written yet: a script that calls one is told its name until a handler replaces its row.
#include "graphics/builtins/builtin_families.h"

namespace sorvin {
namespace {

constexpr TBuiltinRow kRows[] = {
    NotYetWritten(0x09c43040, "view_set"),
    NotYetWritten(0x29098ec0, "window_resize"),
    NotYetWritten(0xf63ed9ae, "screenmode_len_x"),
    NotYetWritten(0x2159ebe0, "screenmode_len_y"),
};

}  // namespace

const TBuiltinFamily kDisplayBuiltins{"display", kRows};

}  // namespace sorvin
