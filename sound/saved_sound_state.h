// The sound fields of a save file: the music and the looping effects that were alive, and the
// next volumes. One routine lays the record out for writing and reading alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "sound/sound_channels.h"

namespace sorvin {

// The record's bytes: music names of 256, effect names of 128, then the levels with their
// reserved words, little-endian.
constexpr size_t kSavedSoundStateBytes = 1688;
constexpr size_t kSavedMusicNameBytes = 256;
constexpr size_t kSavedEffectNameBytes = 128;

struct TSavedSoundState {
  std::string music_file, music_loop_file;
  std::string effect_file[kEffectChannels], effect_loop_file[kEffectChannels];
  int32_t music_next_volume = kFullLevel, music_loop = 0, voice_next_volume = kFullLevel;
  int32_t effect_next_volume[kEffectChannels] = {kFullLevel, kFullLevel, kFullLevel, kFullLevel};
};

// The channels as a save point keeps them. A name that does not fit its field is left out (the
// sound is then not restarted) rather than cut into the name of another file.
void SaveSoundState(TSavedSoundState& out);
// After a load: the next volumes and the music loop flag.
void RestoreSoundVolumes(const TSavedSoundState& state);
// After a load: the saved music (an empty name stops it) and each saved effect, looping.
void RestartSavedSound(const TSavedSoundState& state);

// out must hold kSavedSoundStateBytes; the bytes not written are 0.
bool WriteSavedSoundState(const TSavedSoundState& state, std::span<uint8_t> out);
// False, with the reason, for a short record or a name field without its terminator.
bool ReadSavedSoundState(std::span<const uint8_t> in, TSavedSoundState& out, std::string* why);

}  // namespace sorvin
