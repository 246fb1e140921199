// Streams on virtual time: status changes, loops, follow-up files, fades, stops and resets.
#include "sound/stream_work.h"
#include "tests/sound/sound_files.h"
#include "tests/sound/sound_fixture.h"

namespace sorvin::test {
namespace {

// 16-bit stereo 44100 Hz: 176.4 bytes per ms.
std::string Wav(uint32_t ms, double hz = 440) {
  return PcmWav(2, 44100, 16, Bytes(Tone(2, 44100, static_cast<int>(44100 * ms / 1000), hz)));
}

using StreamTest = SoundTest;

TEST_F(StreamTest, OneShotEndsWhenItsLastByteIsHeard) {
  AddFile("se.wav", Wav(300));
  Mount();
  StartDevice();
  const uint32_t id = PlayStream("SE.WAV", 1000, 0);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(GetStreamStatus(id), 1);
  const uint32_t t = PlayWhile(id, 1);
  EXPECT_EQ(GetStreamStatus(id), 0);
  // Started at the first pass (100 ms), heard for 300 ms, noticed at the next pass after.
  EXPECT_GE(t, 400u);
  EXPECT_LE(t, 500u);
  EXPECT_EQ(StreamCount(), 0u);
}

TEST_F(StreamTest, LoopingFileIsMarkedEndedAndPlaysOn) {
  const uint32_t id = PlayOnly("bgm.wav", Wav(300), 1);
  const uint32_t t = PlayWhile(id, 1);
  EXPECT_EQ(GetStreamStatus(id), -1);
  EXPECT_LE(t, 500u);
  Play(3000);
  EXPECT_EQ(GetStreamStatus(id), -1);
  ClearStreamEnded(id);
  EXPECT_EQ(GetStreamStatus(id), 1);
  // The next end of the data read after the clear marks it again once it is heard, which is
  // at most a ring (4 s) later.
  EXPECT_LE(PlayWhile(id, 1), 4000u);
  EXPECT_EQ(GetStreamStatus(id), -1);
}

// Which tone is playing: counts zero crossings of the left channel per second.
int Crossings(const std::vector<int16_t>& v) {
  int n = 0;
  for (size_t i = 2; i < v.size(); i += 2) n += (v[i - 2] < 0) != (v[i] < 0);
  return static_cast<int>(n * 44100.0 / (v.size() / 2));
}

TEST_F(StreamTest, IntroThenLoopFileOnlyWhenLooping) {
  AddFile("intro.wav", Wav(500, 300));
  AddFile("loop.wav", Wav(500, 1000));
  Mount();
  StartDevice();
  const uint32_t looping = PlayStreamPair("intro.wav", "loop.wav", 1000, 1);
  Play(700);
  EXPECT_EQ(GetStreamStatus(looping), 1);  // the intro's end is not the stream's end
  EXPECT_NEAR(Crossings(Play(300)), 2000, 200);
  Play(1000);
  EXPECT_EQ(GetStreamStatus(looping), -1);
  EXPECT_NEAR(Crossings(Play(400)), 2000, 200);
  StopStream(looping);
  Play(200);
  const uint32_t once = PlayStreamPair("intro.wav", "loop.wav", 1000, 0);
  Play(100);
  EXPECT_NEAR(Crossings(Play(300)), 600, 100);
  EXPECT_LE(PlayWhile(once, 1), 300u);
  EXPECT_EQ(GetStreamStatus(once), 0);  // the loop file was never played
}

TEST_F(StreamTest, QueuedFileFollowsTheCurrentOne) {
  AddFile("a.wav", Wav(500, 300));
  AddFile("b.wav", Wav(400, 1000));
  Mount();
  StartDevice();
  const uint32_t id = PlayStream("a.wav", 1000, 1);
  Play(200);
  QueueStreamNext(id, "b.wav", "", 0);
  const uint32_t t = PlayWhile(id, 1);
  EXPECT_EQ(GetStreamStatus(id), -1);  // the switch was heard
  // Heard when the ring written ahead of the queueing has played out.
  EXPECT_LE(t, 2500u);
  EXPECT_NEAR(Crossings(Play(200)), 2000, 200);
  EXPECT_LE(PlayWhile(id, -1), 400u);  // b plays once
  EXPECT_EQ(GetStreamStatus(id), 0);
}

TEST_F(StreamTest, FadesAndStops) {
  const uint32_t id = PlayOnly("m.wav", Wav(300), 1);
  Play(200);
  FadeStream(id, 0, 1000);
  Play(500);
  {
    std::lock_guard<std::recursive_mutex> lock(StreamListLock());
    EXPECT_NEAR(FindStream(id)->volume, 500, 110);
  }
  SetStreamVolume(id, 800);  // cancels the fade
  FadeOutStream(id, 0, 400);
  Play(200);
  SetStreamVolume(id, 700);  // and a fade-out, too: the stream plays on
  Play(1000);
  EXPECT_NE(GetStreamStatus(id), 0);
  FadeOutStream(id, 0, 300);
  Play(500);
  EXPECT_EQ(GetStreamStatus(id), 0);
  EXPECT_EQ(StreamCount(), 0u);
}

TEST_F(StreamTest, LongFadeArithmeticDoesNotOverflow) {
  AddFile("m.wav", Wav(300));
  Mount();
  StartDevice();
  const uint32_t id = PlayStream("m.wav", 1000000, 1);
  Play(200);
  FadeStream(id, 0, 3600000);  // an hour: delta × elapsed passes 32 bits at once
  clock_.Advance(1800000);
  RunStreamPass(clock_.NowMs());
  std::lock_guard<std::recursive_mutex> lock(StreamListLock());
  EXPECT_NEAR(FindStream(id)->volume, 500000, 100);
}

TEST_F(StreamTest, StoppedBeforeTheFirstPassIsNeverHeard) {
  AddFile("v.wav", Wav(300));
  Mount();
  StartDevice();
  const uint32_t a = PlayStream("v.wav", 1000, 0);
  const uint32_t b = PlayStream("v.wav", 1000, 0);
  StopStream(a);
  FadeOutStream(b, 0, 0);
  EXPECT_EQ(GetStreamStatus(a), 0);
  EXPECT_EQ(GetStreamStatus(b), 0);
  RunStreamPass(clock_.NowMs());
  EXPECT_EQ(StreamCount(), 0u);
  EXPECT_EQ(GetSoundMixer()->BufferCount(), 1u);  // only the silent buffer was ever made
}

TEST_F(StreamTest, InitDDSLeavesTheListEmptyAndIdsGrow) {
  AddFile("v.wav", Wav(300));
  Mount();
  StartDevice();
  const uint32_t a = PlayStream("v.wav", 1000, 1);
  Play(300);
  const uint32_t b = PlayStream("v.wav", 1000, 1);
  InitDDS();
  EXPECT_EQ(StreamCount(), 0u);
  EXPECT_GT(PlayStream("v.wav", 1000, 1), b);
  EXPECT_GT(b, a);
}

TEST_F(StreamTest, DeviceReleaseDropsStreamsFirst) {
  const uint32_t id = PlayOnly("v.wav", Wav(300), 1);
  Play(300);
  ReleaseDirectSound();
  EXPECT_EQ(GetStreamStatus(id), 0);
  ASSERT_EQ(InitDirectSound(), 0);
  RunStreamPass(clock_.NowMs());
  EXPECT_EQ(GetSoundMixer()->BufferCount(), 1u);
}

TEST_F(StreamTest, MissingFileIsReportedByTheMainThread) {
  AddFile("other.wav", Wav(100));
  Mount();
  StartDevice();
  const uint32_t id = PlayStream("nothing.wav", 1000, 0);
  RunStreamPass(clock_.NowMs());  // no box on the streaming side
  EXPECT_EQ(GetStreamStatus(id), 0);
  EXPECT_TRUE(boxes_.shown().empty());
  boxes_.Answer(BoxAnswer::kOk);
  ShowQueuedStreamErrors();
  ASSERT_EQ(boxes_.TextsUtf8().size(), 1u);
  EXPECT_EQ(boxes_.TextsUtf8()[0], "ファイル[nothing.wav]が発見できませんでした。");
}

TEST_F(StreamTest, TruncatedWavEndsWithTheBytesItHas) {
  // The data chunk claims 3 s; the file holds 0.3 s and half a frame.
  std::string data = Bytes(Tone(2, 44100, 13230, 440)) + "xy";
  const uint32_t id = PlayOnly(
      "cut.wav", RiffFile(RiffChunk("fmt ", PcmFmtBody(2, 44100, 16)) + RiffChunk("data", data, 529200)), 0);
  EXPECT_LE(PlayWhile(id, 1), 500u);
  EXPECT_EQ(GetStreamStatus(id), 0);
}

TEST_F(StreamTest, UnderrunRefillsInsteadOfReplayingStaleAudio) {
  const uint32_t id = PlayOnly("long.wav", Wav(6000), 0);
  Play(200);
  // Five seconds heard without a pass: the cursor runs past everything written.
  std::vector<int16_t> block(44100 * 2);
  for (int i = 0; i < 5; ++i) GetSoundMixer()->Render(block.data(), 44100);
  RunStreamPass(clock_.NowMs());
  std::lock_guard<std::recursive_mutex> lock(StreamListLock());
  const TSoundStream* s = FindStream(id);
  ASSERT_NE(s, nullptr);
  EXPECT_GE(s->written, s->consumed);
  EXPECT_GT(s->written - s->consumed, kStreamRingBytes - kStreamRefillFree - 1);
}

TEST_F(StreamTest, PanAndFastVoiceGoToTheNextStreamOnly) {
  AddFile("v.wav", PcmWav(1, 44100, 16, Bytes(Tone(1, 44100, 44100, 440))));
  Mount();
  StartDevice();
  SetNextStreamPan(-10000);
  SetNextStreamFastVoice();
  const uint32_t fast = PlayStream("v.wav", 1000, 0);
  const uint32_t plain = PlayStream("v.wav", 1000, 0);
  const std::vector<int16_t> out = Play(300);
  {
    std::lock_guard<std::recursive_mutex> lock(StreamListLock());
    EXPECT_TRUE(FindStream(fast)->fast_voice);
    EXPECT_EQ(FindStream(fast)->pan, -10000);
    EXPECT_FALSE(FindStream(plain)->fast_voice);
    EXPECT_EQ(FindStream(plain)->pan, 0);
  }
  const uint32_t t_fast = PlayWhile(fast, 1), t_plain = PlayWhile(plain, 1) + t_fast;
  EXPECT_LT(t_fast, 700u);  // about half of the one second
  EXPECT_GT(t_plain, 600u);
}

}  // namespace
}  // namespace sorvin::test
