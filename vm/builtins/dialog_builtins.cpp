// The voice, font and configuration dialogs.
// Not written yet: a script that calls one is told its name until a handler replaces its row.
#include "vm/dispatch/builtin_families.h"

namespace sorvin {
namespace {

constexpr TBuiltinRow kRows[] = {
    NotYetWritten(0xb3ffdffa, "voice_setup_names"),  NotYetWritten(0x1f9f3d5a, "voice_setup_level"),
    NotYetWritten(0x95ff28f2, "select_font_dialog"), NotYetWritten(0x1ec3c6bb, "select_font_set"),
    NotYetWritten(0xc5270429, "select_font_get"),    NotYetWritten(0xcd111b0e, "select_font_allow"),
    NotYetWritten(0x4ea2d1fc, "config_dialog"),
};

}  // namespace

const TBuiltinFamily kDialogBuiltins{"dialogs", kRows};

}  // namespace sorvin
