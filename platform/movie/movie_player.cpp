/*
 * Makes movie players through one replaceable factory pointer, falling back to the media player
 * while that pointer is null.
 */
#include "platform/movie/movie_player.h"

namespace sorvin {
namespace {

MoviePlayerFactory g_factory = nullptr;

}  // namespace

std::unique_ptr<MoviePlayer> CreateMoviePlayer() {
  return g_factory ? g_factory() : CreateMediaMoviePlayer();
}

MoviePlayerFactory SetMoviePlayerFactory(MoviePlayerFactory factory) {
  MoviePlayerFactory old = g_factory;
  g_factory = factory;
  return old;
}

}  // namespace sorvin
