// Movie playback.
// Not written yet: a script that calls one is told its name until a handler replaces its row.
#include "vm/dispatch/builtin_families.h"

namespace sorvin {
namespace {

constexpr TBuiltinRow kRows[] = {
    NotYetWritten(0xa79731a2, "movie_play"),       NotYetWritten(0xd14a4d9c, "movie_play_loop"),
    NotYetWritten(0x18423eaa, "movie_play_range"), NotYetWritten(0x221c2cc2, "movie_stop"),
    NotYetWritten(0xd6c3bbac, "movie_stat"),       NotYetWritten(0xe3605cfa, "movie_vol"),
    NotYetWritten(0xf63cb36c, "movie_wait"),
};

}  // namespace

const TBuiltinFamily kMovieBuiltins{"movie", kRows};

}  // namespace sorvin
