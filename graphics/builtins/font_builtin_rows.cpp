// Fonts, the glyph cache and direct text output.
// Not written yet: a script that calls one is told its name until a handler replaces its row.
#include "graphics/builtins/builtin_families.h"

namespace sorvin {
namespace {

constexpr TBuiltinRow kRows[] = {
    NotYetWritten(0x7d8b2c41, "font_antialias"), NotYetWritten(0x098399f2, "font_cache_load"),
    NotYetWritten(0x877445ce, "load_font"),      NotYetWritten(0xb75c3b5f, "fontout_push"),
    NotYetWritten(0x9a661709, "fontout_pop"),    NotYetWritten(0x57f6310d, "fontout_locate"),
    NotYetWritten(0x90816c6e, "fontout_color"),  NotYetWritten(0xe186d19a, "fontout_font"),
    NotYetWritten(0x35a89417, "fontout"),
};

}  // namespace

const TBuiltinFamily kFontBuiltins{"font", kRows};

}  // namespace sorvin
