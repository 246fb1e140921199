// The save point, save slots and their thumbnails.
// Not written yet: a script that calls one is told its name until a handler replaces its row.
#include "vm/dispatch/builtin_families.h"

namespace sorvin {
namespace {

constexpr TBuiltinRow kRows[] = {
    NotYetWritten(0xf8004993, "save_point"),          NotYetWritten(0x89018dd1, "save_slot"),
    NotYetWritten(0x3a3ca0f1, "load_slot"),           NotYetWritten(0x65075141, "save_slot_title"),
    NotYetWritten(0xa549e852, "save_slot_date"),      NotYetWritten(0x9143dc9e, "save_thumbnail_capture"),
    NotYetWritten(0x78a6a112, "save_slot_thumbnail"), NotYetWritten(0xe91b0504, "make_thumbnail"),
    NotYetWritten(0x89ce8c53, "save_thumbnail_draw"),
};

}  // namespace

const TBuiltinFamily kSaveBuiltins{"save", kRows};

}  // namespace sorvin
