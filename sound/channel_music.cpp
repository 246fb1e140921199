// The music channel's stop, fade-out, follow-up file and the remembered music.
#include "sound/channel_ops.h"
#include "sound/channel_play.h"
#include "sound/sound_names.h"
#include "sound/sound_stream.h"
#include "vm/exec/skip_modes.h"

namespace sorvin {

void StopMusic() {
  TSoundChannel& m = SoundChannels().music;
  StopChannel(m.id, m.next_volume);
  // With the names gone ApplySoundSwitches has nothing to restart when music is switched on again.
  m.file.clear();
  m.loop_file.clear();
}

void FadeOutMusic(int32_t ms) {
  TSoundChannel& m = SoundChannels().music;
  FadeOutChannel(m.id, m.next_volume, ms);
  // The names go at once, not when the fade ends. The id is 0 by then too, so music started during
  // the fade does not cut it off.
  m.file.clear();
  m.loop_file.clear();
}

void ReplaceMusic(std::string_view file, std::string_view loop_file, int32_t loop, const char* family) {
  TSoundChannel& m = SoundChannels().music;
  std::string f, lf;
  // Both names are resolved before anything is stored, so a missing file leaves the channel and
  // the music as they were.
  if (!ResolveOrReportSound(file, family, f)) return;
  if (!loop_file.empty() && !ResolveOrReportSound(loop_file, family, lf)) return;
  m.file = f;
  m.loop_file = lf;
  m.loop = loop;
  // During a forced skip the new names are kept but nothing is queued.
  if (!IsForcedSkip()) QueueStreamNext(m.id, f, lf, loop);
}

// Keeps names and loop flag but no position or volume, so restored music starts from its
// beginning.
void StoreMusic() {
  TSoundChannels& s = SoundChannels();
  s.stored_file = s.music.file;
  s.stored_loop_file = s.music.loop_file;
  s.stored_loop = s.music.loop;
}

void RestoreStoredMusic() {
  TSoundChannels& s = SoundChannels();
  const TSoundChannel& m = s.music;
  if (SameSoundName(s.stored_file, m.file) && SameSoundName(s.stored_loop_file, m.loop_file) &&
      s.stored_loop == m.loop)
    return;
  if (s.stored_file.empty()) return StopMusic();
  // Copies: StartMusic stores into the channel the names come from.
  const std::string f = s.stored_file, lf = s.stored_loop_file;
  StartMusic(f, lf, s.stored_loop);
}

}  // namespace sorvin
