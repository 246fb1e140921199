// Message boxes, text files, registry values, system queries and the small dialogs.
// Not written yet: a script that calls one is told its name until a handler replaces its row.
#include "vm/dispatch/builtin_families.h"

namespace sorvin {
namespace {

constexpr TBuiltinRow kRows[] = {
    // Message boxes
    // Text files, registry, queries and dialogs
    NotYetWritten(0xe4e3b40d, "textfile_open"),      NotYetWritten(0xd6333b3c, "textfile_close"),
    NotYetWritten(0x2539d212, "textfile_read_int"),  NotYetWritten(0x55232561, "textfile_read_string"),
    NotYetWritten(0x6008bebb, "textfile_read_line"), NotYetWritten(0x9a1aceca, "reg_write_int"),
    NotYetWritten(0xedb64309, "reg_write_string"),   NotYetWritten(0x80177286, "reg_read_int"),
    NotYetWritten(0xa2e45c9c, "reg_read_string"),    NotYetWritten(0x6e6c641a, "is_development_mode"),
    NotYetWritten(0xe06200c4, "get_client_width"),   NotYetWritten(0x8c283f7f, "get_client_height"),
    NotYetWritten(0x067b44a4, "is_report_no_voice"), NotYetWritten(0x619de833, "is_report_no_pic"),
    NotYetWritten(0x3d4b9052, "is_log_no_voice"),    NotYetWritten(0x4b5ac64b, "is_log_no_pic"),
    NotYetWritten(0x4afc6e20, "set_wallpaper"),      NotYetWritten(0x42d7c922, "drop_accept"),
    NotYetWritten(0xc32e286f, "drop_file_get"),      NotYetWritten(0xdaca10af, "open_url"),
    NotYetWritten(0x4fac462c, "archive_mount"),      NotYetWritten(0xf4bb403d, "archive_release"),
    NotYetWritten(0x978047db, "volume_config"),      NotYetWritten(0xe90e0a19, "speed_config"),
    NotYetWritten(0x7f01f772, "enter_string"),
};

}  // namespace

const TBuiltinFamily kSystemBuiltins{"system", kRows};

}  // namespace sorvin
