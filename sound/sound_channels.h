// The channels scripts hear sound through: music, voice, four effect channels and two banks of
// 20 numbered channels. Each remembers the id of its stream (0 none) and what it plays; an id
// goes stale when its sound ends by itself, which the stream layer answers with status 0.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvin {

constexpr int kEffectChannels = 4;
constexpr int kBankChannels = 20;
constexpr int32_t kFullLevel = 1000;

struct TSoundChannel {
  uint32_t id = 0;
  // Resolved names; the voice channel keeps the name last given to voice or voice_direct.
  std::string file, loop_file;
  int32_t loop = 0;
  int32_t next_volume = kFullLevel;  // per mille, used by the next start
  int32_t pending_pan = 0;           // voice only; 0 none
};

struct TNumberedChannel {
  uint32_t id = 0;
  std::string name;  // as the script gave it
  int32_t pending_pan = 0;
};

struct TChannelBank {
  TNumberedChannel channels[kBankChannels];
  int32_t next_volume = kFullLevel;  // shared by the bank
};

struct TSoundChannels {
  TSoundChannel music, voice, effects[kEffectChannels];
  // What music_store remembered.
  std::string stored_file, stored_loop_file;
  int32_t stored_loop = 0;
  TChannelBank voice_bank, sound_bank;
  bool keep_on_next_reset = false;
};

TSoundChannels& SoundChannels();

// master × level / 1000, multiplied in 64 bits and kept to 0..1000: a script may pass any level.
int32_t ChannelVolume(int32_t master, int32_t level);

// Starts. Music and effects do not start under forced skip, voices not while skipping.
void StartMusic(std::string_view file, std::string_view loop_file, int32_t loop);
void StartVoice(std::string_view name, int32_t loop, bool force, bool male, bool skip);
// Restarts of an effect channel after a load (index 0..3 = sound..sound4); the old stream stays.
void StartEffect(int index, std::string_view file, std::string_view loop_file, int32_t loop);
void StartSound(std::string_view file, std::string_view loop_file, int32_t loop);
void StartSound2(std::string_view file, std::string_view loop_file, int32_t loop);
void StartSound3(std::string_view file, std::string_view loop_file, int32_t loop);
void StartSound4(std::string_view file, std::string_view loop_file, int32_t loop);

// Run resets stop every stream and clear the channels, unless the keep flag was set since the
// last one (the sound then plays on through it).
void ResetSoundChannels();
void KeepSoundOnNextReset();

// A new master volume reaches the music, the voice and the first effect channel at once; every
// other channel hears it at its next start.
void ApplyMusicMasterVolume(int32_t master);
void ApplySoundMasterVolume(int32_t master);
void ApplyVoiceMasterVolume(int32_t master);
// After the settings dialogs: music and effects follow the play switches.
void ApplySoundSwitches();
// Start-up: the settings accessors reach the master volumes through their link.
void InstallSoundSettingsLink();

// Test aid: every channel as at start, no stream stopped.
void ResetSoundChannelsForTesting();

}  // namespace sorvin
