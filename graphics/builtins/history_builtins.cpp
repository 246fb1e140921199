// Text history and replay.
// Not written yet: a script that calls one is told its name until a handler replaces its row.
#include "graphics/builtins/builtin_families.h"

namespace sorvin {
namespace {

constexpr TBuiltinRow kRows[] = {
    NotYetWritten(0x59180bbb, "console_replay"),     NotYetWritten(0x307f28bc, "console_replay_nowait"),
    NotYetWritten(0x88b4b26c, "history_page_count"), NotYetWritten(0x3f401bbd, "history_block_count"),
    NotYetWritten(0x2cb1bc41, "history_find_back"),  NotYetWritten(0x6621f84d, "history_prev_block"),
    NotYetWritten(0x728876a3, "history_next_block"), NotYetWritten(0x0c6d0129, "history_prev_page"),
    NotYetWritten(0x6e080825, "history_next_page"),  NotYetWritten(0xd4066e31, "history_suppress"),
    NotYetWritten(0x4133d7a9, "history_resume"),
};

}  // namespace

const TBuiltinFamily kHistoryBuiltins{"history", kRows};

}  // namespace sorvin
