// The media player on real clips made here by the ffmpeg command line from its test sources,
// with silent audio output: playing to the end, looping, a range, and files it cannot play.
// Waits poll the player (taking its pictures, as the presenter does) with a generous bound.
#include "platform/movie/movie_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/support/temp_folder.h"

namespace sorvin::test {
namespace {

constexpr int kWidth = 64, kHeight = 48;

// A clip of the test picture and a sine tone; empty when ffmpeg cannot make it.
std::string MakeClip(const TempFolder& dir, const std::string& name, int seconds) {
  const std::string out = dir.Path(name), d = std::to_string(seconds);
  const std::string cmd = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=64x48:rate=25:duration=" + d +
                          " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=" + d +
                          " -c:v mpeg1video -c:a mp2 -b:a 64k '" + out + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return "";
  return out;
}

class MoviePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    clip_ = MakeClip(dir_, "clip.mpg", 1);
    long_clip_ = MakeClip(dir_, "long.mpg", 3);
    if (clip_.empty() || long_clip_.empty()) GTEST_SKIP() << "ffmpeg cannot make clips (scripts/setup)";
    player_ = CreateMediaMoviePlayer();
    if (!player_) GTEST_SKIP() << "libmpv does not start here";
    player_->SetRect(10, 20, kWidth, kHeight);
  }

  // Polls every 10 ms until the condition holds; false after 20 s.
  bool PollUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limit) {
      if (const VideoFrame* f = player_->LatestFrame()) last_frame_ = *f;
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  bool Playing() { return player_->Mode() == "playing"; }

  TempFolder dir_;
  std::string clip_, long_clip_;
  std::unique_ptr<MoviePlayer> player_;
  VideoFrame last_frame_;
};

TEST_F(MoviePlayerTest, PlaysToTheEndKeepsItsPictureAndPlaysAgain) {
  ASSERT_TRUE(player_->Open(clip_));
  EXPECT_EQ(player_->Mode(), "stopped");  // opened paused, as the window was
  player_->SetVolume(500);
  player_->Play();
  EXPECT_TRUE(Playing());
  ASSERT_TRUE(PollUntil([&] { return !Playing(); }));
  EXPECT_GE(player_->PositionMs(), 800);

  // The picture is made at the rectangle's size and is not blank.
  ASSERT_NE(last_frame_.bgrx, nullptr);
  EXPECT_EQ(last_frame_.width, kWidth);
  EXPECT_EQ(last_frame_.height, kHeight);
  EXPECT_NE(last_frame_.serial, 0u);
  int lit = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) lit += last_frame_.bgrx[y * last_frame_.stride + 4 * x + 1] > 64;
  EXPECT_GT(lit, kWidth * kHeight / 4);
  EXPECT_NE(player_->LatestFrame(), nullptr);  // a finished movie keeps its picture

  player_->Play();
  EXPECT_TRUE(PollUntil([&] { return Playing() && player_->PositionMs() < 500; }));
  player_->Stop();
  EXPECT_EQ(player_->Mode(), "stopped");
}

TEST_F(MoviePlayerTest, ALoopPlaysOnPastTheEnd) {
  ASSERT_TRUE(player_->Open(clip_));
  player_->PlayLoop();
  int32_t furthest = 0;
  // Wrapped: the position fell back after it had passed the middle of the clip.
  ASSERT_TRUE(PollUntil([&] {
    const int32_t at = player_->PositionMs();
    if (at > furthest) furthest = at;
    EXPECT_TRUE(Playing()) << "at " << at;
    return furthest > 500 && at >= 0 && at < furthest - 300;
  }));
  EXPECT_TRUE(Playing());
}

TEST_F(MoviePlayerTest, ARangeStopsAtItsEnd) {
  ASSERT_TRUE(player_->Open(long_clip_));
  player_->PlayRange(400, 1000);
  EXPECT_TRUE(Playing());
  ASSERT_TRUE(PollUntil([&] { return !Playing(); }));
  EXPECT_GE(player_->PositionMs(), 800);
  EXPECT_LE(player_->PositionMs(), 2400);  // well before the clip's end at 3000, even on a busy machine
  // A plain play afterwards goes on to the end of the file.
  player_->Play();
  ASSERT_TRUE(PollUntil([&] { return !Playing(); }));
  EXPECT_GE(player_->PositionMs(), 2800);
}

TEST_F(MoviePlayerTest, FilesItCannotPlayAreRefusedWithoutAHang) {
  std::ofstream(dir_.Path("text.mpg")) << "no movie in here\n";
  EXPECT_FALSE(player_->Open(dir_.Path("text.mpg")));
  EXPECT_FALSE(player_->Open(dir_.Path("missing.mpg")));
  EXPECT_EQ(player_->Mode(), "not ready");
  player_->Play();  // nothing to play: no effect, no crash
  EXPECT_NE(player_->Mode(), "playing");

  // A truncated clip plays what it holds and ends.
  std::ifstream in(long_clip_, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream(dir_.Path("cut.mpg"), std::ios::binary) << bytes.substr(0, bytes.size() / 3);
  if (player_->Open(dir_.Path("cut.mpg"))) {
    player_->Play();
    EXPECT_TRUE(PollUntil([&] { return !Playing(); }));
  }
}

}  // namespace
}  // namespace sorvin::test
