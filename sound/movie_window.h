// The movie window: one player shown over a rectangle of the game screen, drawn by the presenter
// after the front buffer. A movie that finished keeps its window and picture until it is closed.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace sorvin {

// The x offset that puts the rectangle off the screen while the system menu hides the window.
constexpr int32_t kMovieHiddenShift = 5000;

struct TMovieWindow {
  bool open = false;                   // a player exists
  std::string path;                    // the file it holds; empty when its open failed
  int32_t x = 0, y = 0, w = 0, h = 0;  // window-client coordinates, x shifted while hidden
  int32_t hide_count = 0;
  int32_t volume = 1000;  // for the next movie opened
};

const TMovieWindow& GetMovieWindow();

// Paths are host paths of existing files. A window that already holds the same file plays it
// again; one holding another file is closed and the new file opened.
void PlayMovie(const std::string& path, int32_t x, int32_t y, int32_t w, int32_t h);
void PlayMovieRange(const std::string& path, int32_t x, int32_t y, int32_t w, int32_t h, int32_t from_ms,
                    int32_t to_ms);
// Always a new window.
void PlayMovieLoop(const std::string& path, int32_t x, int32_t y, int32_t w, int32_t h);
// 1 when a window was closed, else 0.
int32_t CloseMovie();
// 1 only while the movie plays.
int32_t IsMoviePlaying();
void SetMovieVolume(int32_t volume);
// Nested: only the outermost pair moves the window.
void HideMovieWindow();
void ShowMovieWindow();

// The presenter's paint overlay: the newest picture over the rectangle, nothing while hidden.
void ExcludeMovieFromPaint();
// Once per tick: a new picture asks for a repaint of the rectangle.
void StepMovie();

// Test aid: the window closed, the count and volume as at start.
void ResetMovieWindowForTesting();

}  // namespace sorvin
