// The message window: placement, style, cursor, voice log.
// Not written yet: a script that calls one is told its name until a handler replaces its row.
#include "graphics/builtins/builtin_families.h"

namespace sorvin {
namespace {

constexpr TBuiltinRow kRows[] = {
    NotYetWritten(0x403960f8, "console_set"),          NotYetWritten(0x5fdcccee, "console_color"),
    NotYetWritten(0x06b3c8ac, "console_font"),         NotYetWritten(0xba81ef8d, "console_locate"),
    NotYetWritten(0xf1f8a206, "console_set_cursor"),   NotYetWritten(0xb5a1e3c9, "console_clear"),
    NotYetWritten(0xa2743878, "console_open"),         NotYetWritten(0x979d1f16, "console_close"),
    NotYetWritten(0x30fa2a29, "console_nowait_on"),    NotYetWritten(0x5c9ed743, "console_nowait_off"),
    NotYetWritten(0x5131e234, "console_get_x"),        NotYetWritten(0xcc3e0342, "console_get_y"),
    NotYetWritten(0x5b87a41d, "console_is_open"),      NotYetWritten(0xdf9f7749, "console_voice_male"),
    NotYetWritten(0xaccf4004, "console_voice_skip"),   NotYetWritten(0xb0ce081a, "console_voice_count"),
    NotYetWritten(0x25d92502, "console_voice_name"),   NotYetWritten(0xbbf35806, "console_voice_name2"),
    NotYetWritten(0x507f22c6, "console_voice_top"),    NotYetWritten(0x824d124f, "console_voice_height"),
    NotYetWritten(0x0e42730d, "console_cursor_x"),     NotYetWritten(0x934d927b, "console_cursor_y"),
    NotYetWritten(0x05ea6e4d, "console_get_text"),     NotYetWritten(0x82fd765b, "console_font_size"),
    NotYetWritten(0x0542e1b7, "console_skip_newline"),
};

}  // namespace

const TBuiltinFamily kMessageBuiltins{"message", kRows};

}  // namespace sorvin
