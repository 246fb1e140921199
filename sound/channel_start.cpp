// Starting sounds on the channels, with the play switches and skip rules of each kind.
#include "host/settings_options.h"
#include "sound/channel_ops.h"
#include "sound/channel_play.h"
#include "sound/sound_device.h"
#include "sound/sound_names.h"
#include "sound/sound_stream.h"
#include "vm/exec/skip_modes.h"

namespace sorvin {
namespace {

// The voice rules every voice start shares: fast voices and the pan waiting for the next voice.
uint32_t PlayVoiceStream(const std::string& resolved, int32_t level, int32_t& pending_pan, int32_t loop) {
  // These settings apply to the next stream opened, so they must come before PlayStream with no
  // other start between.
  if (GetFastVoicePlay()) SetNextStreamFastVoice();
  if (pending_pan != 0) SetNextStreamPan(pending_pan);
  return PlayStream(resolved, ChannelVolume(VoiceMaster(), level), loop);
}

// Resolves the file and, when one is named, the loop file; false when either is missing.
bool ResolvePair(std::string_view file, std::string_view loop_file, const char* family, std::string& f,
                 std::string& lf) {
  if (!ResolveOrReportSound(file, family, f)) return false;
  // Cleared first, so that the result is an empty loop name when none was asked for.
  lf.clear();
  return loop_file.empty() || ResolveOrReportSound(loop_file, family, lf);
}

// An effect start after its channel was prepared: resolve, store, play under the switches.
void StartEffectStream(int index, std::string_view file, std::string_view loop_file, bool intro) {
  TSoundChannel& e = SoundChannels().effects[index];
  std::string f, lf;
  // Both callers have emptied the names, so a missing file leaves the channel with none, and
  // nothing plays. The loop flag must be set before this function is called, as e.loop is read
  // below.
  if (!ResolveOrReportSound(file, EffectChannelName(index), f)) return;
  if (intro && !ResolveOrReportSound(loop_file, EffectChannelName(index), lf)) return;
  e.file = f;
  e.loop_file = lf;
  // The names are stored even if the switch or a forced skip keeps the effect silent. In that case
  // next_volume is kept as well; a real start uses it once and puts it back to full.
  if (IsSoundOn() && !IsForcedSkip()) {
    e.id = PlayStreamPair(f, lf, ChannelVolume(SoundMaster(), e.next_volume), e.loop);
    e.next_volume = kFullLevel;
  }
}

}  // namespace

const char* EffectChannelName(int index) {
  static const char* const kNames[kEffectChannels] = {"sound", "sound2", "sound3", "sound4"};
  // The index is not checked, so callers must pass 0 to 3.
  return kNames[index];
}

void StartMusic(std::string_view file, std::string_view loop_file, int32_t loop) {
  TSoundChannel& m = SoundChannels().music;
  if (file.empty()) return StopMusic();
  std::string f, lf;
  // Nothing has been stopped yet, so a missing file leaves the current music playing.
  if (!ResolvePair(file, loop_file, "music", f, lf)) return;
  // The same music keeps playing, whatever its loop flag, and keeps its next volume.
  if (GetStreamStatus(m.id) != 0 && SameSoundName(f, m.file) && SameSoundName(lf, m.loop_file)) return;
  // Stored before the switch is tested: with music off the channel has names but id 0, which is
  // what ApplySoundSwitches looks for when music is switched on.
  m.file = f;
  m.loop_file = lf;
  m.loop = loop;
  StopStream(m.id);
  m.id = 0;
  if (!IsForcedSkip() && IsMusicOn()) {
    // The waiting level counts for one start. While music is off or skipped it is left in place
    // for the start that does happen.
    m.id = PlayStreamPair(f, lf, ChannelVolume(MusicMaster(), m.next_volume), loop);
    m.next_volume = kFullLevel;
  }
}

void StartVoice(std::string_view name, int32_t loop, bool force, bool male, bool skip) {
  TSoundChannel& v = SoundChannels().voice;
  const bool switched_on = male ? IsMaleVoiceOn() != 0 : IsFemaleVoiceOn() != 0;
  // force overrides the male or female switch but not skipping: a forced voice with its switch off
  // plays, and the same voice during a skip does not.
  const bool plays = !skip && !IsSkipping() && (force || switched_on);
  StopStream(v.id);
  v.id = 0;
  std::string resolved;
  // The lookup stands first in the condition, so a missing file is reported even when the voice
  // would not be played.
  if (ResolveOrReportSound(name, "voice", resolved) && plays)
    v.id = PlayVoiceStream(resolved, v.next_volume, v.pending_pan, loop);
  // The pan and level were meant for this voice and are dropped even if it was not heard, so they
  // do not reach a later one.
  v.pending_pan = 0;
  v.next_volume = kFullLevel;
}

void StartEffect(int index, std::string_view file, std::string_view loop_file, int32_t loop) {
  TSoundChannel& e = SoundChannels().effects[index];
  e.loop = loop;
  e.file.clear();
  e.loop_file.clear();
  // A loop file given here makes it mandatory; an empty one means a single file.
  StartEffectStream(index, file, loop_file, !loop_file.empty());
}

void StartSound(std::string_view file, std::string_view loop_file, int32_t loop) {
  StartEffect(0, file, loop_file, loop);
}
void StartSound2(std::string_view file, std::string_view loop_file, int32_t loop) {
  StartEffect(1, file, loop_file, loop);
}
void StartSound3(std::string_view file, std::string_view loop_file, int32_t loop) {
  StartEffect(2, file, loop_file, loop);
}
void StartSound4(std::string_view file, std::string_view loop_file, int32_t loop) {
  StartEffect(3, file, loop_file, loop);
}

bool PlayVoiceDirect(std::string_view file, int32_t loop) {
  // Leaves before any change, so the old voice, its name and its waiting pan stay.
  if (InitDirectSound() != 0) return false;
  TSoundChannel& v = SoundChannels().voice;
  v.file = ChannelName(file);
  StopStream(v.id);
  v.id = 0;
  std::string resolved;
  // Skipping alone silences a direct voice; the male and female switches that StartVoice tests are
  // not read here.
  if (ResolveOrReportSound(file, "voice", resolved) && !IsSkipping())
    v.id = PlayVoiceStream(resolved, v.next_volume, v.pending_pan, loop);
  v.pending_pan = 0;
  v.next_volume = kFullLevel;
  return true;
}

bool PlayEffect(int index, std::string_view file, std::string_view loop_file, int32_t loop, bool intro) {
  if (InitDirectSound() != 0) return false;
  TSoundChannel& e = SoundChannels().effects[index];
  StopStream(e.id);
  e.id = 0;
  // Must precede StartEffectStream, which takes the loop flag from the channel.
  e.loop = loop;
  e.file.clear();
  e.loop_file.clear();
  StartEffectStream(index, file, loop_file, intro);
  return true;
}

bool PlayBankChannel(TNumberedChannel& n, std::string_view file, int32_t loop, bool voice) {
  if (InitDirectSound() != 0) return false;
  // Taken from the flag, so `voice` must match the bank that n belongs to, or the level would come
  // from the other bank.
  TChannelBank& bank = voice ? SoundChannels().voice_bank : SoundChannels().sound_bank;
  StopStream(n.id);
  n.id = 0;
  // Stored before the lookup, so the name is there even for a missing or silent sound.
  n.name = ChannelName(file);
  std::string resolved;
  // Voices of the bank follow the female switch and skipping; its effects, forced skip only.
  const bool on = voice ? IsFemaleVoiceOn() && !IsSkipping() : IsSoundOn() && !IsForcedSkip();
  // The lookup runs first, so a missing file is reported under the bank's name even while its
  // switch is off.
  if (ResolveOrReportSound(file, voice ? "voice_ch" : "sound_ch", resolved) && on) {
    if (voice && n.pending_pan != 0) SetNextStreamPan(n.pending_pan);
    n.id = PlayStream(resolved, ChannelVolume(voice ? VoiceMaster() : SoundMaster(), bank.next_volume), loop);
  }
  n.pending_pan = 0;
  // The level is the bank's, so this start uses it up for all 20 channels, even when nothing was
  // played.
  bank.next_volume = kFullLevel;
  return true;
}

}  // namespace sorvin
