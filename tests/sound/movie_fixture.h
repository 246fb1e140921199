// The movie built-ins through the dispatcher over a fake player that records what the window
// was told: the sound channels of ChannelTest, a settings store of the test's own, a script
// thread with a frame, and a surface that records the movie's paints.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/screen/screen_surface.h"
#include "host/registry.h"
#include "host/settings_env.h"
#include "platform/movie/movie_player.h"
#include "platform/settings_store.h"
#include "sound/movie_start.h"
#include "sound/movie_window.h"
#include "tests/sound/channel_fixture.h"
#include "vm/exec/script_thread.h"

namespace sorvin::test {

constexpr uint32_t kMoviePlay = 0xa79731a2, kMoviePlayLoop = 0xd14a4d9c, kMoviePlayRange = 0x18423eaa,
                   kMovieStop = 0x221c2cc2, kMovieStat = 0xd6c3bbac, kMovieVol = 0xe3605cfa,
                   kMovieWait = 0xf63cb36c;

// One player the fake factory made, kept after the player is gone.
struct FakeMovie {
  std::string path;  // as opened; empty when Open was not reached
  bool open_ok = true;
  std::string flag_at_open;  // the guard value while the movie started
  int32_t x = 0, y = 0, w = 0, h = 0;
  int rects = 0;
  bool hidden = false;
  int32_t volume = -1;
  std::vector<std::string> calls;  // "play", "loop", "range 100 900", "stop"
  std::string mode = "stopped";
  bool closed = false;
  VideoFrame frame;
};

struct FakeMovies {
  std::vector<std::shared_ptr<FakeMovie>> made;
  bool refuse = false;      // the factory fails: no window
  bool fail_open = false;   // the next players cannot open their file
  bool play_starts = true;  // play calls set the mode to "playing"
  FakeMovie& last() { return *made.back(); }
};
FakeMovies& Movies();

std::string ReadMovieFlag();

class MovieTest : public ChannelTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A plain file of the game folder (the current folder).
  void MovieFile(const std::string& rel) { folder_.Write(rel, "movie bytes"); }
  // The frame's decide target set, or cleared.
  void DecideTarget(bool on) { thread_->frame().decide_target = on ? &target_byte_ : nullptr; }

  TScriptThread* thread_ = nullptr;
  std::vector<int32_t> focus_rules_;

 private:
  uint8_t target_byte_ = 0;
  MoviePlayerFactory previous_factory_ = nullptr;
  MovieFocusRule previous_rule_ = nullptr;
};

}  // namespace sorvin::test
