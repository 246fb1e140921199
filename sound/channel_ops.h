// What every channel does with its stream: stop, level, fade, fade-out, wait. The channel is
// its id and next volume; master is the user's volume for its kind.
#pragma once

#include <cstdint>

#include "sound/sound_channels.h"

namespace sorvin {

// Stops the stream; id 0, next volume full.
void StopChannel(uint32_t& id, int32_t& next_volume);
// next volume := level, and the stream plays at it at once.
void SetChannelLevel(uint32_t id, int32_t& next_volume, int32_t level, int32_t master);
void FadeChannel(uint32_t id, int32_t level, int32_t ms, int32_t master);
// Fades to silence and stops (at once while skipping); id 0, next volume full.
void FadeOutChannel(uint32_t& id, int32_t& next_volume, int32_t ms);
// One run of a waiting built-in: true while the stream plays on (wait_until is then set to 10 ms
// ahead). Skipping stops the stream and ends the wait; so does a status of 0 or -1.
bool StepChannelWait(uint32_t& id, int32_t& wait_until);

// The master volume of each kind, from the user's options.
int32_t MusicMaster();
int32_t VoiceMaster();
int32_t SoundMaster();

}  // namespace sorvin
