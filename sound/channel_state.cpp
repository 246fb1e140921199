// The channels' state, the run resets, master volumes and play switches.
#include <algorithm>

#include "host/settings_links.h"
#include "host/settings_options.h"
#include "sound/channel_ops.h"
#include "sound/sound_channels.h"
#include "sound/sound_stream.h"

namespace sorvin {

// Created on the first call and kept until the program ends, so references to channels and ids
// taken from it stay valid.
TSoundChannels& SoundChannels() {
  static TSoundChannels channels;
  return channels;
}

int32_t ChannelVolume(int32_t master, int32_t level) {
  // The product is taken in 64 bits because two large 32-bit values could overflow. Half of
  // kFullLevel for both gives a quarter of it; a full master with twice the full level is clamped
  // to kFullLevel, and a negative result to 0.
  const int64_t v = int64_t{master} * level / kFullLevel;
  return static_cast<int32_t>(std::clamp<int64_t>(v, 0, kFullLevel));
}

namespace {

// Forgets the stream without stopping it; the loop flag is not touched.
void ClearChannel(TSoundChannel& c) {
  c.id = 0;
  c.file.clear();
  c.loop_file.clear();
  c.next_volume = kFullLevel;
  c.pending_pan = 0;
}

void ClearBank(TChannelBank& bank) {
  for (TNumberedChannel& n : bank.channels) n = TNumberedChannel{};
  bank.next_volume = kFullLevel;
}

void ApplyMaster(TVolumeKind kind, int32_t master) {
  switch (kind) {
    case TVolumeKind::kMusic:
      return ApplyMusicMasterVolume(master);
    case TVolumeKind::kVoice:
      return ApplyVoiceMasterVolume(master);
    case TVolumeKind::kSound:
      return ApplySoundMasterVolume(master);
  }
}

void ApplyMasterTo(const TSoundChannel& c, int32_t master) {
  // next_volume is full after a start, so the stream then gets the plain master; after a volume
  // call it holds that level, and the new master scales it.
  SetStreamVolume(c.id, ChannelVolume(master, c.next_volume));
}

}  // namespace

void ResetSoundChannels() {
  TSoundChannels& s = SoundChannels();
  // The request counts for one reset: the flag is cleared here, and the reset after this one
  // clears the channels as usual.
  if (s.keep_on_next_reset) {
    s.keep_on_next_reset = false;
    return;
  }
  // Comes before the clearing, while the channels still hold their ids.
  InitDDS();
  // The loop flags of music and effects stay as they were.
  ClearChannel(s.music);
  ClearChannel(s.voice);
  for (TSoundChannel& e : s.effects) ClearChannel(e);
  s.stored_file.clear();
  s.stored_loop_file.clear();
  s.stored_loop = 0;
  ClearBank(s.voice_bank);
  ClearBank(s.sound_bank);
}

void KeepSoundOnNextReset() { SoundChannels().keep_on_next_reset = true; }

void ApplyMusicMasterVolume(int32_t master) { ApplyMasterTo(SoundChannels().music, master); }
// Reaches the first effect channel; the other three and the sound bank read the new master at
// their next start, level or fade.
void ApplySoundMasterVolume(int32_t master) { ApplyMasterTo(SoundChannels().effects[0], master); }
void ApplyVoiceMasterVolume(int32_t master) { ApplyMasterTo(SoundChannels().voice, master); }

void ApplySoundSwitches() {
  TSoundChannels& s = SoundChannels();
  TSoundChannel& m = s.music;
  if (!IsMusicOn()) {
    StopStream(m.id);
    // The file names stay, so the music starts again from them once the switch is back on. A
    // stopped channel has no names and stays silent.
    m.id = 0;
  } else if (m.id == 0 && !m.file.empty()) {
    const int32_t volume = ChannelVolume(MusicMaster(), m.next_volume);
    // A single file and an intro with its loop file are started by different calls; the empty loop
    // name decides which.
    m.id = m.loop_file.empty() ? PlayStream(m.file, volume, m.loop)
                               : PlayStreamPair(m.file, m.loop_file, volume, m.loop);
  }
  if (!IsSoundOn()) {
    // Effects are stopped but have no counterpart to the music's restart: switching sound on again
    // leaves them silent until the script plays one.
    for (TSoundChannel& e : s.effects) {
      StopStream(e.id);
      e.id = 0;
    }
  }
}

void InstallSoundSettingsLink() {
  // Starts from the links already set and changes one, so those installed by others are kept.
  SettingsLinks links = GetSettingsLinks();
  links.apply_master_volume = ApplyMaster;
  SetSettingsLinks(links);
}

// Replaces everything, including the loop flags and the keep request that a normal reset treats
// specially, and stops no stream.
void ResetSoundChannelsForTesting() { SoundChannels() = TSoundChannels{}; }

}  // namespace sorvin
