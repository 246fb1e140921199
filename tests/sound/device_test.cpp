// The device layer and the mixer under it, on synthetic PCM.
#include <cmath>

#include "tests/sound/sound_files.h"
#include "tests/sound/sound_fixture.h"

namespace sorvin::test {
namespace {

// The result is in hundredths of a decibel, 2000 * log10(v / f): half volume gives -602 and a
// tenth gives -2000. A volume of 0 or less is silence at -10000, one above f is held to 0, and an
// f of 0 or less gives 0 instead of a division.
TEST(VolumeToAttenuationTest, Table) {
  struct Row {
    int32_t v, f, want;
  } rows[] = {{1000, 1000, 0},    {2000, 1000, 0}, {500, 1000, -602}, {1, 1000, -6000},  {0, 1000, -10000},
              {-5, 1000, -10000}, {500, 0, 0},     {500, -1, 0},      {100, 1000, -2000}};
  for (const Row& r : rows) EXPECT_EQ(VolumeToAttenuation(r.v, r.f), r.want) << r.v << "/" << r.f;
}

// Samples are interleaved, so one channel is every channels-th value from its index. Widening
// first keeps the absolute value of -32768 in range.
int32_t Peak(const std::vector<int16_t>& v, int channel, int channels = 2) {
  int32_t m = 0;
  for (size_t i = channel; i < v.size(); i += channels) m = std::max(m, std::abs(int32_t{v[i]}));
  return m;
}

TEST(AudioMixerTest, VolumeAndPanScaleTheChannels) {
  AudioMixer mixer(44100, 2);
  // A constant full-scale signal makes each peak a direct reading of the gain: -602 is a factor of
  // 0.5, so 32767 comes out near 16384.
  std::vector<int16_t> full(4410 * 2, 32767);
  const AudioBufferId id =
      mixer.CreateBuffer({2, 44100, 16}, full.data(), static_cast<uint32_t>(full.size() * 2));
  ASSERT_NE(id, 0u);
  mixer.SetVolume(id, -602);
  mixer.Play(id, true);
  std::vector<int16_t> out(441 * 2);
  mixer.Render(out.data(), 441);
  EXPECT_NEAR(Peak(out, 0), 16384, 40);
  EXPECT_NEAR(Peak(out, 1), 16384, 40);
  mixer.SetVolume(id, 0);
  // Pan only lowers the far side. Full left silences the right channel and leaves the left one at
  // its own level.
  mixer.SetPan(id, -10000);
  mixer.Render(out.data(), 441);
  EXPECT_EQ(Peak(out, 0), 32767);
  EXPECT_EQ(Peak(out, 1), 0);
  mixer.SetPan(id, 602);  // right louder: the left loses 6 dB
  mixer.Render(out.data(), 441);
  EXPECT_NEAR(Peak(out, 0), 16384, 40);
  EXPECT_EQ(Peak(out, 1), 32767);
  mixer.SetVolume(id, -10000);
  mixer.Render(out.data(), 441);
  EXPECT_EQ(Peak(out, 0) + Peak(out, 1), 0);
}

TEST(AudioMixerTest, CursorMovesAtTheBuffersOwnRate) {
  AudioMixer mixer(44100, 2);
  // One second of mono sound is a buffer of exactly 44100 bytes, so the playback below passes its
  // end. It is the running total that is compared, not the cursor, which wraps.
  const std::vector<int16_t> tone = Tone(1, 22050, 22050, 440);
  const AudioBufferId id = mixer.CreateBuffer({1, 22050, 16}, tone.data(), 44100);
  mixer.Play(id, true);
  std::vector<int16_t> out(4410 * 2);
  // This first render fills the resampler, so whatever it reads ahead is in both positions and
  // drops out of the difference.
  mixer.Render(out.data(), 4410);
  uint64_t before = 0, after = 0;
  ASSERT_TRUE(mixer.GetPosition(id, nullptr, &before));
  for (int i = 0; i < 10; ++i) mixer.Render(out.data(), 4410);  // 1 s
  ASSERT_TRUE(mixer.GetPosition(id, nullptr, &after));
  // One second of 22050 Hz mono is 44100 bytes, whatever the resampler holds back.
  EXPECT_NEAR(static_cast<double>(after - before), 44100.0, 64.0);
  EXPECT_GT(Peak(out, 0), 11000);  // the tone comes through the rate conversion
}

TEST(AudioMixerTest, LoopingWrapsAndOneShotStopsAtItsEnd) {
  // 44100 is the mixer's own rate, while 22050 goes through the rate conversion; both have to
  // count the end of the buffer alike.
  for (int32_t rate : {44100, 22050}) {
    AudioMixer mixer(44100, 2);
    // 4000 bytes are 1000 stereo frames. At 44100 Hz the loop uses 2205 frames, or 8820 bytes, and
    // its cursor stands at 8820 - 2 * 4000 = 820.
    const uint32_t bytes = 4000;
    const AudioBufferId loop = mixer.CreateBuffer({2, rate, 16}, nullptr, bytes);
    const AudioBufferId once = mixer.CreateBuffer({2, rate, 16}, nullptr, bytes);
    mixer.Play(loop, true);
    mixer.Play(once, false);
    std::vector<int16_t> out(2205 * 2);
    mixer.Render(out.data(), 2205);  // more than 1000 frames of either buffer
    uint64_t consumed = 0;
    uint32_t cursor = 0;
    mixer.GetPosition(loop, &cursor, &consumed);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_GT(consumed, bytes) << rate;
    EXPECT_EQ(cursor, consumed % bytes) << rate;
    mixer.GetPosition(once, &cursor, &consumed);
    EXPECT_FALSE(mixer.IsPlaying(once)) << rate;
    // A one-shot counts exactly its own length, not the silence rendered after it.
    EXPECT_EQ(consumed, bytes) << rate;
    EXPECT_EQ(cursor, 0u);
  }
}

TEST(AudioMixerTest, ReleasedIdsFailEverywhereAndAreNeverReused) {
  AudioMixer a(44100, 2);
  const AudioBufferId id = a.CreateBuffer({2, 44100, 16}, nullptr, 400);
  ASSERT_TRUE(a.ReleaseBuffer(id));
  const uint8_t byte[4] = {};
  EXPECT_FALSE(a.Play(id, true));
  EXPECT_FALSE(a.Write(id, 0, byte, 4));
  EXPECT_FALSE(a.GetPosition(id, nullptr));
  // Ids differ between mixers too, so a handle kept from an old mixer cannot reach a buffer of a
  // new one.
  AudioMixer b(44100, 2);
  EXPECT_NE(b.CreateBuffer({2, 44100, 16}, nullptr, 400), id);
  EXPECT_EQ(a.CreateBuffer({2, 44100, 16}, nullptr, 401), 0u);  // not whole blocks
  // 600 bytes are whole blocks of three 16-bit channels, so it is the channel count that is
  // refused.
  EXPECT_EQ(a.CreateBuffer({3, 44100, 16}, nullptr, 600), 0u);
}

using SoundDeviceTest = SoundTest;

TEST_F(SoundDeviceTest, NoDeviceWarnsOnceThenStaysSilent) {
  output_.fail = true;
  boxes_.Answer(BoxAnswer::kOk);
  // The first failure returns 1 and shows the box; later calls return -1 without one. A single
  // answer is queued because a single box is expected.
  EXPECT_EQ(InitDirectSound(), 1);
  EXPECT_EQ(InitDirectSound(), -1);
  EXPECT_EQ(InitDirectSound(), -1);
  ASSERT_EQ(boxes_.TextsUtf8().size(), 1u);
  EXPECT_EQ(boxes_.TextsUtf8()[0], "DirectSoundのイニシャライズに失敗しました");
  // Without a device no stream is made. Its id of 0 can still be passed on, and reads as status 0.
  EXPECT_EQ(CreateStream("a.wav", "", 1000, 0), 0u);
  EXPECT_EQ(GetStreamStatus(0), 0);
  InitDDS();  // returns at once with nothing to wait for
}

TEST_F(SoundDeviceTest, ReleaseAndSetUpAgainSilently) {
  ASSERT_EQ(InitDirectSound(), 0);
  const TSoundBuffer b = NewSoundBuffer(nullptr, 400, Pcm16Format(2, 44100));
  ASSERT_NE(b, 0u);
  EXPECT_EQ(GetSoundMixer()->BufferCount(), 2u);  // with the one-second silent buffer
  ReleaseDirectSound();
  EXPECT_FALSE(IsDirectSoundUp());
  // The old handle names nothing on the new device.
  ASSERT_EQ(InitDirectSound(), 0);
  EXPECT_EQ(output_.opened, 2);
  uint32_t cursor;
  EXPECT_FALSE(GetSoundBufferPosition(b, &cursor, nullptr));
  // Calls with the old handle do nothing, and the count of 1 below is the new device's silent
  // buffer.
  SetSoundBufferVolume(b, -100);
  PlaySoundBuffer(b, 1);
  EXPECT_EQ(GetSoundMixer()->BufferCount(), 1u);
  EXPECT_TRUE(boxes_.shown().empty());
}

// A value equal to the last one is moved by one step, so that two equal requests in a row differ.
// The step goes down, from 0 to -1, except at the bottom, where -10000 becomes -9999.
TEST_F(SoundDeviceTest, SameVolumeTwiceSendsTwoValues) {
  ASSERT_EQ(InitDirectSound(), 0);
  const TSoundBuffer b = NewSoundBuffer(nullptr, 400, Pcm16Format(2, 44100));
  SetSoundBufferVolume(b, 0);
  EXPECT_EQ(GetSoundBufferLastVolume(b), -1);  // a new buffer's last volume is 0
  SetSoundBufferVolume(b, 0);
  EXPECT_EQ(GetSoundBufferLastVolume(b), 0);
  SetSoundBufferVolume(b, -10000);
  SetSoundBufferVolume(b, -10000);
  EXPECT_EQ(GetSoundBufferLastVolume(b), -9999);
}

}  // namespace
}  // namespace sorvin::test
