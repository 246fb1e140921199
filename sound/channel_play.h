// The starts and music operations of the sound built-ins, kept beside the channels so they can
// be tested without a script. Each reports a missing file with its built-in's family name.
#pragma once

#include <cstdint>
#include <string_view>

#include "sound/sound_channels.h"

namespace sorvin {

// Stops the music; id 0, next volume full, both names emptied.
void StopMusic();
void FadeOutMusic(int32_t ms);
// The music's file (or intro and loop file) follows the one playing; stored even when nothing
// plays. family names the built-in in a missing-file report.
void ReplaceMusic(std::string_view file, std::string_view loop_file, int32_t loop, const char* family);
void StoreMusic();
void RestoreStoredMusic();

// The built-in starts; false when the sound device is unavailable (nothing was done).
bool PlayVoiceDirect(std::string_view file, int32_t loop);
bool PlayEffect(int index, std::string_view file, std::string_view loop_file, int32_t loop, bool intro);
// A numbered channel of the voice_ch bank (voice) or the sound_ch bank.
bool PlayBankChannel(TNumberedChannel& channel, std::string_view file, int32_t loop, bool voice);

// "sound", "sound2", "sound3", "sound4".
const char* EffectChannelName(int index);

}  // namespace sorvin
