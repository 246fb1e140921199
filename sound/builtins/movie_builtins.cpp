// The movie window.
#include "host/input_codes.h"
#include "host/input_state.h"
#include "host/settings_env.h"
#include "sound/builtins/builtin_families.h"
#include "sound/movie_start.h"
#include "sound/movie_window.h"
#include "vm/dispatch/vm_host.h"
#include "vm/exec/script_thread.h"
#include "vm/exec/vm_clock.h"

namespace sorvin {
namespace {

// The stop-sound flag and the rectangle follow the arguments from index `first`.
TMovieRequest Request(const TBuiltinCall& c, TMovieKind kind, int first) {
  TMovieRequest r;
  r.kind = kind;
  r.file = ArgString(c, 0);
  // With `first` 1 the five values are arguments 1 to 5; movie_play_range passes 3 because its two
  // times come before them, which makes them 3 to 7.
  r.stop_sound = ArgIntOr(c, first, 1);
  r.x = ArgIntOr(c, first + 1, 0);
  r.y = ArgIntOr(c, first + 2, 0);
  // A size left out fills the client area as the settings give it at the time of the call.
  r.w = ArgIntOr(c, first + 3, GetClientWidthSetting());
  r.h = ArgIntOr(c, first + 4, GetClientHeightSetting());
  return r;
}

int movie_play(TBuiltinCall& c) {
  StartMovie(Request(c, TMovieKind::kPlay, 1));
  return ReturnInt(c, 0);
}

int movie_play_loop(TBuiltinCall& c) {
  StartMovie(Request(c, TMovieKind::kLoop, 1));
  return ReturnInt(c, 0);
}

int movie_play_range(TBuiltinCall& c) {
  // from_ms and to_ms are set here alone; the other two starts leave them as TMovieRequest makes
  // them.
  TMovieRequest r = Request(c, TMovieKind::kRange, 3);
  r.from_ms = ArgInt(c, 1);
  r.to_ms = ArgInt(c, 2);
  StartMovie(r);
  return ReturnInt(c, 0);
}

int movie_stop(TBuiltinCall& c) {
  CloseMovie();
  // Messages queued by the close are handled before the full-screen state changes, so the order of
  // these three calls matters.
  GetVmHost().PumpMessages();
  KeepFullScreenForMovie(0);
  return ReturnInt(c, 0);
}

int movie_stat(TBuiltinCall& c) { return ReturnInt(c, IsMoviePlaying()); }

int movie_vol(TBuiltinCall& c) {
  SetMovieVolume(ArgInt(c, 0));
  return ReturnInt(c, 0);
}

// Polls every 10 ms; a decide, cancel or aux press ends a skippable wait, and the movie plays on.
int movie_wait(TBuiltinCall& c) {
  TScriptThread* t = CurrentThread();
  // The flags belong to the script thread; without one, nothing counts as pressed and the wait
  // lasts as long as the movie.
  const bool pressed = t && (t->pending_decide || t->pending_cancel || t->pending_aux);
  // Argument 0 says whether a press may end the wait, 1 when left out. With 0 a press changes
  // nothing and the wait goes on until the movie is over.
  if (IsMoviePlaying() && (ArgIntOr(c, 0, 1) == 0 || !pressed)) {
    *c.wait_until = WaitTargetAfter(10);
    return kBuiltinWait;
  }
  // Wheel events and the three flags are used up here, also when the movie ended by itself, so
  // that a press made during the wait does not act on what the script does next.
  TakeInputEvent(kInputWheelUp);
  TakeInputEvent(kInputWheelDown);
  if (t) t->pending_decide = t->pending_cancel = t->pending_aux = 0;
  *c.wait_until = 0;
  return ReturnInt(c, 0);
}

constexpr TBuiltinRow kRows[] = {
    {0xa79731a2, "movie_play", TBuiltinKind::kNormal, "s[iiiii", movie_play},
    {0xd14a4d9c, "movie_play_loop", TBuiltinKind::kNormal, "s[iiiii", movie_play_loop},
    {0x18423eaa, "movie_play_range", TBuiltinKind::kNormal, "sii[iiiii", movie_play_range},
    {0x221c2cc2, "movie_stop", TBuiltinKind::kNormal, "", movie_stop},
    {0xd6c3bbac, "movie_stat", TBuiltinKind::kNormal, "", movie_stat},
    {0xe3605cfa, "movie_vol", TBuiltinKind::kNormal, "i", movie_vol},
    {0xf63cb36c, "movie_wait", TBuiltinKind::kNormal, "[i", movie_wait},
};

}  // namespace

// The extern declaration in builtin_families.h makes this const visible to other files.
const TBuiltinFamily kMovieBuiltins{"movie", kRows};

}  // namespace sorvin
