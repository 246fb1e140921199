/*
 * Carries out the operations shared by the music, voice, effect and bank channels on an id and a
 * next volume that the caller owns. Stopping and fading out clear the id and put the next volume
 * back to full, so the channel is free at once. Levels are scaled by a master volume before they
 * reach the stream. A wait is a series of short runs, each setting the time of the next until the
 * stream is done or skipping ends it.
 */
#include "sound/channel_ops.h"

#include "host/settings_options.h"
#include "sound/sound_stream.h"
#include "vm/exec/skip_modes.h"
#include "vm/exec/vm_clock.h"

namespace sorvin {

constexpr int32_t kWaitPollMs = 10;

void StopChannel(uint32_t& id, int32_t& next_volume) {
  StopStream(id);
  id = 0;
  next_volume = kFullLevel;
}

void SetChannelLevel(uint32_t id, int32_t& next_volume, int32_t level, int32_t master) {
  next_volume = level;
  SetStreamVolume(id, ChannelVolume(master, level));
}

// Takes no next_volume, so the target level is not remembered for later starts.
void FadeChannel(uint32_t id, int32_t level, int32_t ms, int32_t master) {
  FadeStream(id, ChannelVolume(master, level), ms);
}

void FadeOutChannel(uint32_t& id, int32_t& next_volume, int32_t ms) {
  // The id is dropped right after the fade begins; from then on the stream finishes without the
  // channel.
  FadeOutStream(id, 0, IsSkipping() ? 0 : ms);
  id = 0;
  next_volume = kFullLevel;
}

bool StepChannelWait(uint32_t& id, int32_t& wait_until) {
  const int32_t status = GetStreamStatus(id);
  // Skipping is tested before the status, so it also ends the wait for a looping stream.
  if (IsSkipping()) {
    StopStream(id);
    id = 0;
  } else if (status == 1) {
    wait_until = WaitTargetAfter(kWaitPollMs);
    return true;
  }
  wait_until = 0;
  return false;
}

int32_t MusicMaster() { return GetMusicVolume(); }
int32_t VoiceMaster() { return GetVoiceVolume(); }
int32_t SoundMaster() { return GetSoundVolume(); }

}  // namespace sorvin
