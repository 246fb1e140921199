// The start shared by the three movie_play built-ins: the crash guard in the settings, the skip
// test, the file lookup, the sound hand-over and the window's start. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvin {

enum class TMovieKind { kPlay, kLoop, kRange };

struct TMovieRequest {
  TMovieKind kind = TMovieKind::kPlay;
  std::string_view file;  // CP932, as the script gave it
  int32_t stop_sound = 1;
  int32_t x = 0, y = 0, w = 0, h = 0;
  int32_t from_ms = 0, to_ms = 0;  // kRange only
};

// The settings value that stays "1" when the engine died inside a movie start; while it is not
// 0 no movie plays.
inline constexpr const char* kAbnormalMovieFlag = "AbnormalMovieTerminateFlg";

void StartMovie(const TMovieRequest& request);

// A plain file of the game folder: the name, else "movie\name", letters compared ignoring
// case. Names that leave the game folder are not looked up.
std::optional<std::string> FindMovieFile(std::string_view name);

// While a movie plays full screen survives a loss of focus; the screen-mode layer installs the
// switch (null: none). Returns the previous one.
using MovieFocusRule = void (*)(int32_t keep);
MovieFocusRule SetMovieFocusRule(MovieFocusRule rule);
void KeepFullScreenForMovie(int32_t keep);

}  // namespace sorvin
