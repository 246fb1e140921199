/*
 * Starts a movie for a script request behind a crash guard kept in the settings. StartMovie
 * refuses while the guard is still set, otherwise it writes the guard, runs the guarded steps and
 * clears it. Those steps test the decide skip, look the file up, free the sound output if asked,
 * switch the focus rule on and hand the rectangle to the movie window, with messages pumped on
 * both sides of that start.
 */
#include "sound/movie_start.h"

#include "host/registry.h"
#include "host/settings_env.h"
#include "platform/files.h"
#include "platform/text_encoding.h"
#include "sound/movie_window.h"
#include "sound/sound_channels.h"
#include "sound/sound_device.h"
#include "vm/dispatch/vm_host.h"
#include "vm/errors/script_error.h"
#include "vm/exec/script_thread.h"
#include "vm/exec/skip_modes.h"

namespace sorvin {
namespace {

MovieFocusRule g_focus_rule = nullptr;

// Flushed: the value must be on disk before the player gets a chance to bring the process down.
void WriteMovieFlag(std::string_view text) {
  WriteRegStringFlush(GetRegGlobalSetting(), GetRegLocalSetting(), kAbnormalMovieFlag, text);
}

// A kRange request is never skipped. The other kinds need a current frame with decide_target set
// as well as an active skip mode, so without a frame nothing is skipped.
bool SkippedByDecide(TMovieKind kind) {
  if (kind == TMovieKind::kRange) return false;
  const TCallFrame* frame = CurrentFrame();
  return frame && frame->decide_target && IsSkipping();
}

// Script names are game data: an absolute name or a ".." step would reach outside the folder.
bool StaysInGameFolder(std::string_view host_path) {
  if (host_path.empty() || host_path.front() == '/') return false;
  size_t start = 0;
  while (start <= host_path.size()) {
    size_t end = host_path.find('/', start);
    if (end == std::string_view::npos) end = host_path.size();
    // The whole step between two slashes is compared, so a/../b is refused while a..b passes.
    if (host_path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

void PumpTwice() {
  GetVmHost().PumpMessages();
  GetVmHost().PumpMessages();
}

void PlayFound(const TMovieRequest& r, const std::string& path) {
  switch (r.kind) {
    case TMovieKind::kPlay:
      PlayMovie(path, r.x, r.y, r.w, r.h);
      break;
    case TMovieKind::kLoop:
      PlayMovieLoop(path, r.x, r.y, r.w, r.h);
      break;
    case TMovieKind::kRange:
      PlayMovieRange(path, r.x, r.y, r.w, r.h, r.from_ms, r.to_ms);
      break;
  }
}

void StartGuarded(const TMovieRequest& r) {
  if (SkippedByDecide(r.kind)) return;
  const std::optional<std::string> path = FindMovieFile(r.file);
  if (!path) {
    ReportScriptError(Jp("movie_play : ムービーファイル[%s]が存在しません"), std::string(r.file).c_str());
    return;
  }
  if (r.stop_sound != 0) {
    // The movie's own player takes the audio output.
    ResetSoundChannels();
    ReleaseDirectSound();
  }
  KeepFullScreenForMovie(1);
  PumpTwice();
  PlayFound(r, *path);
  PumpTwice();
}

}  // namespace

void StartMovie(const TMovieRequest& request) {
  if (ReadRegInt(GetRegGlobalSetting(), GetRegLocalSetting(), kAbnormalMovieFlag, 0) != 0) return;
  WriteMovieFlag("1");
  StartGuarded(request);
  // The skip and the missing file return from StartGuarded, not from here, so they clear the flag
  // too. A start that never comes back leaves it at 1, and the next StartMovie returns at once.
  WriteMovieFlag("0");
}

std::optional<std::string> FindMovieFile(std::string_view name) {
  for (const std::string& candidate : {std::string(name), "movie\\" + std::string(name)}) {
    const std::optional<std::string> host = EngineToHostPath(candidate);
    if (!host || !StaysInGameFolder(*host)) continue;
    std::optional<std::string> found = ResolveHostPathIgnoringCase(*host);
    // Something found that is not a file does not end the search; the candidate under movie still
    // gets its turn.
    if (found && IsHostFile(*found)) return found;
  }
  return std::nullopt;
}

MovieFocusRule SetMovieFocusRule(MovieFocusRule rule) {
  MovieFocusRule old = g_focus_rule;
  g_focus_rule = rule;
  return old;
}

void KeepFullScreenForMovie(int32_t keep) {
  if (g_focus_rule) g_focus_rule(keep);
}

}  // namespace sorvin
