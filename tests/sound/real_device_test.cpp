// The real SDL output: the dummy driver paces a stream in real time, the disk driver records
// what the mixer gives it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "host/file_layer.h"
#include "platform/exit.h"
#include "sound/sound_device.h"
#include "sound/sound_stream.h"
#include "tests/sound/sound_files.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/temp_folder.h"

namespace sorvin::test {
namespace {

TEST(RealDeviceTest, DiskDriverRecordsAToneInTheLeftChannel) {
  TempFolder folder;
  const std::string out = folder.Path("out.raw");
  const char* was = std::getenv("SDL_AUDIODRIVER");
  // Copied at once, because a later setenv can invalidate the pointer that getenv returned.
  const std::string driver = was ? was : "";
  // Runs on an early return from a failed ASSERT as well. It refers to driver, which is declared
  // before it and therefore outlives it.
  struct Restore {
    const std::string& driver;
    ~Restore() {
      driver.empty() ? unsetenv("SDL_AUDIODRIVER") : setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    }
  } restore{driver};
  // SDL picks its driver when audio is initialised, so both variables must be set before
  // InitDirectSound.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  ResetSoundDeviceForTesting();
  ClearExitHandlersForTesting();
  ASSERT_EQ(InitDirectSound(), 0);
  const int32_t rate = GetSoundMixer()->out_rate();
  // Both channels carry a tone of amplitude 16000, the right one at twice the frequency, so
  // silence on the right can only come from the pan.
  const std::vector<int16_t> tone = Tone(2, 44100, 44100, 441, 16000);
  const TSoundBuffer b =
      NewSoundBuffer(tone.data(), static_cast<uint32_t>(tone.size() * 2), Pcm16Format(2, 44100));
  SetSoundBufferVolume(b, -602);
  SetSoundBufferPan(b, -10000);
  RestartSoundBuffer(b, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  // The device is released before the file is read, so that the recording is finished.
  ReleaseDirectSound();
  ClearExitHandlersForTesting();
  const std::string raw = ReadWhole(out);
  ASSERT_GT(raw.size(), 4000u);
  const int16_t* s = reinterpret_cast<const int16_t*>(raw.data());
  int32_t left = 0, right = 0;
  // Steps through left and right pairs; the i + 1 bound leaves out a last sample without a
  // partner.
  for (size_t i = 0; i + 1 < raw.size() / 2; i += 2) {
    left = std::max(left, std::abs(int32_t{s[i]}));
    right = std::max(right, std::abs(int32_t{s[i + 1]}));
  }
  EXPECT_EQ(right, 0);
  // At another output rate the tone is resampled, which can shift its peaks, hence the wider
  // margin.
  EXPECT_NEAR(left, 8000, rate == 44100 ? 60 : 400);  // half of 16000 at -6.02 dB
}

TEST(RealDeviceTest, DummyDriverPlaysAStreamToItsEnd) {
  TempFolder folder;
  // Declared after folder, so the test leaves the directory before folder is destroyed.
  struct Back {
    std::filesystem::path old = std::filesystem::current_path();
    ~Back() { std::filesystem::current_path(old); }
  } back;
  std::filesystem::current_path(folder.path());
  // 13230 frames at 44100 Hz last 300 ms. The file is written before the folder is registered,
  // because registration builds the index.
  folder.Write("data/se.wav", PcmWav(2, 44100, 16, Bytes(Tone(2, 44100, 13230, 440))));
  ResetFileLayerForTesting();
  ASSERT_EQ(RegisterArchiveSource("data", false), 0);
  ResetStreamsForTesting();
  ResetSoundDeviceForTesting();
  ClearExitHandlersForTesting();
  ASSERT_EQ(InitDirectSound(), 0);
  InitDDS();
  const uint32_t id = PlayStream("se.wav", 1000, 0);
  const auto start = std::chrono::steady_clock::now();
  // The ten-second limit keeps a stuck stream from hanging the test; the status check below then
  // fails.
  while (GetStreamStatus(id) == 1 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(GetStreamStatus(id), 0);
  // A 300 ms tone that ended much sooner would mean the driver was not keeping real time.
  EXPECT_GT(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::seconds(5));
  RunExitHandlers();  // stops the streams and their thread, then releases the device
  EXPECT_FALSE(IsDirectSoundUp());
  ResetFileLayerForTesting();
}

}  // namespace
}  // namespace sorvin::test
