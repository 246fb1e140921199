// Save and load dialogs, the system menu and the save switches.
// Not written yet: a script that calls one is told its name until a handler replaces its row.
// The two switches that turn saving on are written, so a game can save at all.
#include "vm/dispatch/builtin_families.h"
#include "vm/save/save_state.h"

namespace sorvin {
namespace {

int save_point_enable(TBuiltinCall& c) {
  SaveFlags().save_point_enabled = 1;
  return ReturnInt(c, 0);
}

int save_enable(TBuiltinCall& c) {
  SaveFlags().save_enabled = 1;
  return ReturnInt(c, 0);
}

constexpr TBuiltinRow kRows[] = {
    NotYetWritten(0x8cd709f9, "get_datetime"),
    NotYetWritten(0x4c99b0ea, "save_point_title"),
    NotYetWritten(0x8f874e29, "save_dialog"),
    NotYetWritten(0x3cba6309, "load_dialog"),
    NotYetWritten(0xc438ba98, "sysmenu_enter"),
    NotYetWritten(0x3378635d, "sysmenu_leave"),
    NotYetWritten(0x7c3b36c5, "save_point_disable"),
    {0x1bb47604, "save_point_enable", TBuiltinKind::kNormal, "", save_point_enable},
    NotYetWritten(0x44b5c4ed, "save_disable"),
    {0x4d849aa6, "save_enable", TBuiltinKind::kNormal, "", save_enable},
    NotYetWritten(0x4ffab7c4, "save_is_disabled"),
    NotYetWritten(0x9af10167, "loadsave_dialog"),
};

}  // namespace

const TBuiltinFamily kSaveMenuBuiltins{"save menu", kRows};

}  // namespace sorvin
