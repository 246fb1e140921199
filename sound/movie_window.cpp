/*
 * Keeps the one movie window: its player, its rectangle and the serial of the last picture sent
 * for painting. A play call reuses or replaces the window, and a new one gets its rectangle before
 * its file is opened. From then on StepMovie marks the rectangle for repainting when a new picture
 * arrives, and the paint overlay draws it. While g_window.open is true g_player is not null, and
 * the other functions call it unchecked on that ground.
 */
#include "sound/movie_window.h"

#include <memory>

#include "graphics/pages/page_clip.h"
#include "graphics/screen/screen_surface.h"
#include "graphics/screen/screen_view.h"
#include "platform/movie/movie_player.h"

namespace sorvin {
namespace {

TMovieWindow g_window;
std::unique_ptr<MoviePlayer> g_player;
uint32_t g_shown_serial = 0;

void RepaintWholeScreen() { GetScreenSurface().InvalidateAll(); }

void StoreRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  // A window made while the system menu hides the movie starts hidden, so the closing show
  // brings it to its rectangle.
  g_window.x = g_window.hide_count > 0 ? x - kMovieHiddenShift : x;
  g_window.y = y, g_window.w = w, g_window.h = h;
}

// Creates the player and opens the file. False when nothing can play; a player whose open
// failed stays until it is closed, as the window did.
bool CreateAndOpen(const std::string& path) {
  g_player = CreateMoviePlayer();
  if (!g_player) return false;
  g_window.open = true;
  SetScreenPaintOverlay(ExcludeMovieFromPaint);
  g_player->SetHidden(g_window.hide_count > 0);
  if (!g_player->Open(path)) return false;
  // Set only after a good open. A failed one leaves the path empty, so it matches no requested
  // file and the next EnsureOpen closes the window and tries again.
  g_window.path = path;
  g_player->SetRect(g_window.x, g_window.y, g_window.w, g_window.h);
  g_player->SetVolume(g_window.volume);
  return true;
}

// The open of PlayMovie and PlayMovieRange: only without a window holding this file.
bool EnsureOpen(const std::string& path, int32_t x, int32_t y, int32_t w, int32_t h, bool new_count) {
  if (g_window.open && g_window.path != path) CloseMovie();
  // A window reused for the same file keeps its old rectangle; the new x, y, w and h are not
  // stored.
  if (g_window.open) return true;
  if (new_count) g_window.hide_count = 0;
  StoreRect(x, y, w, h);
  return CreateAndOpen(path);
}

}  // namespace

const TMovieWindow& GetMovieWindow() { return g_window; }

void PlayMovie(const std::string& path, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!EnsureOpen(path, x, y, w, h, true)) return;
  g_player->Play();
  g_window.volume = 1000;
}

void PlayMovieRange(const std::string& path, int32_t x, int32_t y, int32_t w, int32_t h, int32_t from_ms,
                    int32_t to_ms) {
  if (!EnsureOpen(path, x, y, w, h, false)) return;
  g_player->PlayRange(from_ms, to_ms);
  g_window.volume = 1000;
}

void PlayMovieLoop(const std::string& path, int32_t x, int32_t y, int32_t w, int32_t h) {
  CloseMovie();
  StoreRect(x, y, w, h);
  if (!CreateAndOpen(path)) return;
  g_player->PlayLoop();
  g_window.volume = 1000;
}

int32_t CloseMovie() {
  if (!g_window.open) return 0;
  g_player->Close();
  g_player.reset();
  g_window.open = false;
  g_window.path.clear();
  // StepMovie compares serials for equality, so a number left from the old player could hide the
  // first picture of the next one.
  g_shown_serial = 0;
  RepaintWholeScreen();
  return 1;
}

int32_t IsMoviePlaying() { return g_window.open && g_player->Mode() == "playing" ? 1 : 0; }

void SetMovieVolume(int32_t volume) { g_window.volume = volume; }

void HideMovieWindow() {
  // The count grows even without a window, so one that PlayMovieLoop opens meanwhile starts
  // hidden. An open window at x 100 moves to -4900, and the matching ShowMovieWindow brings it
  // back to 100.
  if (++g_window.hide_count != 1 || !g_window.open) return;
  g_window.x -= kMovieHiddenShift;
  g_player->SetHidden(true);
  RepaintWholeScreen();
}

void ShowMovieWindow() {
  if (--g_window.hide_count != 0 || !g_window.open) return;
  g_window.x += kMovieHiddenShift;
  // A window opened while hidden gave its player the shifted rectangle, so the real one is passed
  // on before the picture shows.
  g_player->SetRect(g_window.x, g_window.y, g_window.w, g_window.h);
  g_player->SetHidden(false);
  RepaintWholeScreen();
}

void ExcludeMovieFromPaint() {
  if (!g_window.open || g_window.hide_count > 0) return;
  if (const VideoFrame* f = g_player->LatestFrame())
    GetScreenSurface().DrawFrame(*f, g_window.x, g_window.y, g_window.w, g_window.h);
}

void StepMovie() {
  if (!g_window.open) return;
  const VideoFrame* f = g_player->LatestFrame();
  // The serial is not noted while hidden, so that picture still counts as new after the window is
  // shown again.
  if (!f || f->serial == g_shown_serial || g_window.hide_count > 0) return;
  g_shown_serial = f->serial;
  const TMovieWindow& m = g_window;
  GetScreenSurface().InvalidateRect(
      Rect{m.x, m.y, SaturateInt32(int64_t{m.x} + m.w), SaturateInt32(int64_t{m.y} + m.h)});
}

void ResetMovieWindowForTesting() {
  // This must come before the state is replaced, because CloseMovie does nothing once open is
  // false.
  CloseMovie();
  g_window = TMovieWindow{};
  SetScreenPaintOverlay(nullptr);
}

}  // namespace sorvin
