// The movie window's player: one movie file at a time, played by a whole media player (picture,
// sound track and timing are its own). The picture is handed out as CPU frames at the size of
// the rectangle for the presenter to draw; the sound goes to the player's own audio output.
// Main thread only; nothing here blocks for long (an open waits a few seconds at most).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/movie/video_frame.h"

namespace sorvin {

class MoviePlayer {
 public:
  virtual ~MoviePlayer() = default;
  // UTF-8 host path. False when the file cannot be played (missing, not a movie, truncated).
  virtual bool Open(const std::string& host_path) = 0;
  // Window-client coordinates; frames are made at w x h.
  virtual void SetRect(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
  virtual void SetHidden(bool hidden) = 0;
  // 0..2000, 1000 normal.
  virtual void SetVolume(int32_t volume) = 0;
  // From where it stopped to the end; a movie at its end plays again from the start.
  virtual void Play() = 0;
  virtual void PlayLoop() = 0;
  virtual void PlayRange(int32_t from_ms, int32_t to_ms) = 0;
  // Pauses; the picture stays.
  virtual void Stop() = 0;
  // "playing" while it plays, else "stopped" ("not ready" before an open succeeded).
  virtual std::string Mode() = 0;
  virtual void Close() = 0;
  // Milliseconds into the movie; -1 when unknown.
  virtual int32_t PositionMs() = 0;
  // The newest picture (rendered now when one is due); null before the first.
  virtual const VideoFrame* LatestFrame() = 0;
};

// Null when no player can be made (the media library refuses to start).
using MoviePlayerFactory = std::unique_ptr<MoviePlayer> (*)();
std::unique_ptr<MoviePlayer> CreateMoviePlayer();
// Tests install a fake; null restores the media player. Returns the previous factory.
MoviePlayerFactory SetMoviePlayerFactory(MoviePlayerFactory factory);

// The media player itself, whatever factory is installed.
std::unique_ptr<MoviePlayer> CreateMediaMoviePlayer();

}  // namespace sorvin
