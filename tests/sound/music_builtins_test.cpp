// The music channel through the dispatcher: starts, levels, fades, waits and the skip rules.
#include "tests/sound/channel_fixture.h"

namespace sorvin::test {
namespace {

constexpr uint32_t kMusic = 0x4980f82c, kMusicIntro = 0x0dc634c4, kMusicReplace = 0xabb7fcfb,
                   kMusicStop = 0x0c070535, kMusicVol = 0xe7b90df5, kMusicFade = 0x4f6367b3,
                   kMusicFadeout = 0x15eedeaa, kMusicFadeoutWait = 0x379fdb39, kMusicStat = 0xf8d8925b,
                   kMusicWait = 0xd8279a9b, kMusicStore = 0xa589dbd1, kMusicRestore = 0xf86fc950;

class MusicTest : public ChannelTest {
 protected:
  void SetUp() override {
    ChannelTest::SetUp();
    // bgm_b lasts half a second: 22050 frames at 44100 Hz.
    Files({{"bgm_a.wav", ToneWav(300)},
           {"bgm_b.ogg", EncodeOgg(Tone(2, 44100, 22050, 500), 2, 44100)},
           {"jingle.wav", ToneWav(200)}});
  }
  // Zero while the channel holds no stream. Tests keep a copy, because a stream can still be asked
  // for its status after the channel has let go of it.
  uint32_t id() { return ch().music.id; }
};

TEST_F(MusicTest, TheSameMusicDoesNotRestartAndKeepsItsNextVolume) {
  Call(kMusic, {"BGM\\bgm_a"});
  const uint32_t first = id();
  ASSERT_NE(first, 0u);
  EXPECT_EQ(ch().music.file, "bgm_a.wav");
  Tick(200);
  Call(kMusicVol, {400});
  // The name is matched by the file it finds, so a different case and a missing folder do not
  // count as new music. A real start would put next_volume back to 1000; here it stays at 400.
  Call(kMusic, {"BGM_A.wav", 0});  // another loop flag, the same file
  EXPECT_EQ(id(), first);
  EXPECT_EQ(ch().music.next_volume, 400);
  EXPECT_EQ(StreamVolume(first), 400);
  Call(kMusic, {"bgm_b"});
  EXPECT_NE(id(), first);
  EXPECT_EQ(ch().music.file, "bgm_b.ogg");
}

TEST_F(MusicTest, NextVolumeServesOneStartAndMasterScalesIt) {
  UserOptions().music_volume = 800;
  Call(kMusicVol, {500});
  Call(kMusic, {"bgm_a"});
  // 500 of 1000 scaled by the master's 800 gives 400. The second start finds the level back at
  // 1000 and so plays at 800.
  EXPECT_EQ(StreamVolume(id()), 400);
  EXPECT_EQ(ch().music.next_volume, 1000);
  Call(kMusic, {"bgm_b"});
  EXPECT_EQ(StreamVolume(id()), 800);
}

TEST_F(MusicTest, AMissingFileChangesNothing) {
  Call(kMusic, {"bgm_a"});
  const uint32_t playing = id();
  Call(kMusic, {"nothing"});
  // The error begins with the name of the built-in that was called, so the two texts differ only
  // there.
  EXPECT_EQ(LastError(), "music : ファイル[nothing]が存在しません");
  Call(kMusicReplace, {"nothing"});
  EXPECT_EQ(LastError(), "music_replace : ファイル[nothing]が存在しません");
  EXPECT_EQ(id(), playing);
  EXPECT_EQ(ch().music.file, "bgm_a.wav");
  EXPECT_EQ(Call(kMusicStat), 1);
}

TEST_F(MusicTest, ReplaceWithoutMusicStoresTheFileButPlaysNothing) {
  Call(kMusicReplace, {"bgm_b"});
  EXPECT_EQ(ch().music.file, "bgm_b.ogg");
  EXPECT_EQ(Call(kMusicStat), 0);
  // Looks at the whole stream list, so a stream started without being noted in the channel would
  // show up too.
  EXPECT_EQ(StreamCount(), 0u);
}

TEST_F(MusicTest, FadeReachesItsLevelOnTime) {
  Call(kMusic, {"bgm_a"});
  Tick(100);  // the stream starts at the first pass
  Call(kMusicFade, {200, 1000});
  Tick(500);
  // Halfway from 1000 to 200 is 600. The level moves 80 per 100 ms, so the margin covers a fade
  // that is about one pass early or late.
  EXPECT_NEAR(StreamVolume(id()), 600, 100);
  Tick(600);
  EXPECT_EQ(StreamVolume(id()), 200);
  EXPECT_EQ(ch().music.next_volume, 1000);  // a fade leaves the next volume alone
  // Compared with 0 and not with 1, because looping music that has passed its end reports -1.
  EXPECT_NE(Call(kMusicStat), 0);
}

TEST_F(MusicTest, FadeoutStopsAfterItsTimeAndForgetsTheFiles) {
  Call(kMusic, {"bgm_a"});
  Tick(100);
  // The channel drops its id as soon as the fadeout begins, so this copy is the only way to follow
  // the stream down.
  const uint32_t fading = id();
  Call(kMusicFadeout, {500});
  EXPECT_EQ(id(), 0u);
  EXPECT_TRUE(ch().music.file.empty());
  Tick(300);
  EXPECT_EQ(GetStreamStatus(fading), 1);
  Tick(400);
  EXPECT_EQ(GetStreamStatus(fading), 0);
}

TEST_F(MusicTest, FadeoutWaitLastsItsTimeAndZeroStopsAtOnce) {
  Call(kMusic, {"bgm_a"});
  Tick(100);
  const uint32_t t = WaitFor(kMusicFadeoutWait, {600});
  // The wait may run slightly over its 600 ms but must not end early.
  EXPECT_GE(t, 600u);
  EXPECT_LE(t, 620u);
  EXPECT_EQ(wait_until_, 0);

  Call(kMusic, {"bgm_b"});
  // Set after the start, which would have used the level up; the stop below must leave the 300
  // untouched.
  Call(kMusicVol, {300});
  const uint32_t stopped = id();
  const TRun r = Run(kMusicFadeoutWait, {0});
  EXPECT_FALSE(r.waiting);
  EXPECT_EQ(GetStreamStatus(stopped), 0);
  EXPECT_EQ(id(), 0u);
  EXPECT_EQ(ch().music.file, "bgm_b.ogg");  // 0 ms keeps the names and the level
  EXPECT_EQ(ch().music.next_volume, 300);
}

TEST_F(MusicTest, WaitEndsWhenTheEndIsFirstHeardOrWhenSkipping) {
  Call(kMusic, {"jingle"});
  const uint32_t looping = id();
  const uint32_t t = WaitFor(kMusicWait);
  // The wait is longer than the sound itself, since the stream starts at a pass and its end is
  // noticed at a later one.
  EXPECT_GE(t, 250u);
  EXPECT_LE(t, 450u);
  EXPECT_EQ(GetStreamStatus(looping), -1);  // a looping file plays on after the wait

  Call(kMusic, {"bgm_a"});
  const uint32_t skipped = id();
  // The first run has to wait. The second, in skip mode 4, must return at once and also stop the
  // stream.
  EXPECT_TRUE(Run(kMusicWait, {}).waiting);
  SetSkipMode(4);
  EXPECT_FALSE(Run(kMusicWait, {}).waiting);
  EXPECT_EQ(id(), 0u);
  EXPECT_EQ(GetStreamStatus(skipped), 0);
}

TEST_F(MusicTest, ForcedSkipBlocksMusicButOrdinarySkippingDoesNot) {
  // Mode 6 is the forced skip: no stream starts, yet the file name is still recorded. Mode 4,
  // further down, lets the start through.
  SetSkipMode(6);
  Call(kMusic, {"bgm_a"});
  EXPECT_EQ(id(), 0u);
  EXPECT_EQ(ch().music.file, "bgm_a.wav");
  SetSkipMode(4);
  Call(kMusicIntro, {"jingle", "bgm_b"});
  EXPECT_NE(id(), 0u);
  EXPECT_EQ(StreamFile(id()), "jingle.wav");
  EXPECT_EQ(ch().music.loop_file, "bgm_b.ogg");
}

TEST_F(MusicTest, StoreAndRestoreBringTheRememberedMusicBack) {
  Call(kMusicIntro, {"jingle", "bgm_a"});
  Call(kMusicStore);
  const uint32_t stored = id();
  Call(kMusicRestore);
  EXPECT_EQ(id(), stored);  // the same music: nothing happens
  // Other music has to play first, or the restore has nothing to do. It then starts a new stream
  // under a new id and does not revive the stored one.
  Call(kMusic, {"bgm_b"});
  Call(kMusicRestore);
  EXPECT_EQ(ch().music.file, "jingle.wav");
  EXPECT_EQ(ch().music.loop_file, "bgm_a.wav");
  EXPECT_NE(id(), stored);
  EXPECT_EQ(Call(kMusicStat), 1);
  Call(kMusicStop);
  // Storing while the channel is silent overwrites the earlier memory, so jingle and bgm_a must
  // not come back.
  Call(kMusicStore);
  Call(kMusic, {"bgm_b"});
  Call(kMusicRestore);  // nothing remembered: the music stops
  EXPECT_EQ(id(), 0u);
  EXPECT_TRUE(ch().music.file.empty());
}

}  // namespace
}  // namespace sorvin::test
