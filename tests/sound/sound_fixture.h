// Sound tests on virtual time: a device output that never pulls (the test renders from the
// mixer itself), a fake clock, a game folder whose "data" folder is a data set, and no streaming
// thread (the test runs the passes).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/file_layer.h"
#include "platform/audio/audio_output.h"
#include "platform/clock.h"
#include "platform/exit.h"
#include "sound/sound_device.h"
#include "sound/sound_stream.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/temp_folder.h"

namespace sorvin::test {

class FakeAudioOutput : public AudioOutput {
 public:
  bool fail = false;
  int opened = 0;
  TAudioOutputFormat format;
  bool Open(const TAudioOutputFormat&, TAudioOutputFormat* have, std::string* why) override {
    if (fail) {
      *why = "no device";
      return false;
    }
    ++opened;
    *have = format;
    return true;
  }
  void Start(AudioMixer*) override {}
  void Close() override {}
};

class SoundTest : public ::testing::Test {
 public:
  void SetUp() override {
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    std::filesystem::create_directories(folder_.path() / "data");
    ResetFileLayerForTesting();
    previous_output_ = SetAudioOutput(&output_);
    previous_clock_ = SetClock(&clock_);
    SetStreamThreadManualForTesting(true);
    ClearExitHandlersForTesting();
  }
  void TearDown() override {
    ResetStreamsForTesting();
    ResetSoundDeviceForTesting();
    ClearExitHandlersForTesting();
    SetStreamThreadManualForTesting(false);
    SetClock(previous_clock_);
    SetAudioOutput(previous_output_);
    ResetFileLayerForTesting();
    std::filesystem::current_path(old_cwd_);
  }

  // Writes data files, then registers the folder (its index is made at registration).
  void AddFile(const std::string& name, const std::string& bytes) { folder_.Write("data/" + name, bytes); }
  void Mount() { ASSERT_EQ(RegisterArchiveSource("data", false), 0); }
  void StartDevice() {
    ASSERT_EQ(InitDirectSound(), 0);
    InitDDS();
  }

  // One file in the data set, the device up and the file playing at full volume.
  uint32_t PlayOnly(const std::string& name, const std::string& bytes, int32_t loop) {
    AddFile(name, bytes);
    Mount();
    StartDevice();
    return PlayStream(name, 1000, loop);
  }

  // Plays ms of virtual time: the device renders, then the clock moves, in 10 ms steps; a pass
  // runs every 100 ms.
  std::vector<int16_t> Play(uint32_t ms) {
    std::vector<int16_t> all;
    AudioMixer* mixer = GetSoundMixer();
    for (uint32_t t = 0; t < ms; t += 10) {
      if (mixer) {
        std::vector<int16_t> block(static_cast<size_t>(mixer->out_rate() / 100) * mixer->out_channels());
        mixer->Render(block.data(), mixer->out_rate() / 100);
        all.insert(all.end(), block.begin(), block.end());
      }
      clock_.Advance(10);
      if (++ticks_ % 10 == 0) RunStreamPass(clock_.NowMs());
    }
    return all;
  }
  // Plays until the status leaves `status` (or `limit` ms); the time it took.
  uint32_t PlayWhile(uint32_t id, int32_t status, uint32_t limit = 20000) {
    uint32_t t = 0;
    while (GetStreamStatus(id) == status && t < limit) {
      Play(10);
      t += 10;
    }
    return t;
  }

  TempFolder folder_;
  FakeAudioOutput output_;
  FakeClock clock_{5000};
  ScriptedBoxes boxes_;
  QuitThrows quit_;
  uint64_t ticks_ = 0;

 private:
  std::filesystem::path old_cwd_;
  AudioOutput* previous_output_ = nullptr;
  Clock* previous_clock_ = nullptr;
};

}  // namespace sorvin::test
