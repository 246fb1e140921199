// Where mixed sound goes. The SDL output opens the default device and pulls 16-bit output from a
// mixer on SDL's audio thread; tests install an output of their own (one that fails to open, or
// one that never pulls, so they render on virtual time).
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/audio_mixer.h"

namespace sorvin {

struct TAudioOutputFormat {
  int32_t rate = 44100;
  int32_t channels = 2;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Opens the device for signed 16-bit output near `want`; fills the format granted. False (with
  // the reason) when there is no device.
  virtual bool Open(const TAudioOutputFormat& want, TAudioOutputFormat* have, std::string* why) = 0;
  // Starts pulling from the mixer (not owned; it must outlive Close).
  virtual void Start(AudioMixer* mixer) = 0;
  // Stops pulling and closes the device; after it returns the mixer is no longer called.
  virtual void Close() = 0;
};

// Installs an output (not owned); nullptr restores the SDL output. Returns the previous one.
AudioOutput* SetAudioOutput(AudioOutput* output);
AudioOutput& GetAudioOutput();

}  // namespace sorvin
