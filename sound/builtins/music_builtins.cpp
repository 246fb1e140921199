// The music channel.
#include "sound/builtins/builtin_families.h"
#include "sound/builtins/channel_builtins.h"
#include "sound/channel_ops.h"
#include "sound/channel_play.h"
#include "sound/sound_stream.h"
#include "vm/exec/skip_modes.h"
#include "vm/exec/vm_clock.h"

namespace sorvin {
namespace {

// The one music channel, shared with the functions of channel_play.h; changes through the
// reference are seen by all of them.
TSoundChannel& Music() { return SoundChannels().music; }

int music(TBuiltinCall& c) {
  const std::string_view file = ArgString(c, 0);
  if (file.empty()) {
    StopMusic();
  } else {
    // Music loops unless told otherwise: the flag is 1 when left out, where the effects use 0.
    StartMusic(file, "", ArgIntOr(c, 1, 1));
  }
  return ReturnInt(c, 0);
}

int music_intro(TBuiltinCall& c) {
  const std::string_view file = ArgString(c, 0);
  if (file.empty()) {
    StopMusic();
  } else {
    // The first file is the intro and the second the part that follows it, with the loop flag
    // fixed at 1. An empty second name makes StartMusic play the first file alone.
    StartMusic(file, ArgString(c, 1), 1);
  }
  return ReturnInt(c, 0);
}

int music_replace(TBuiltinCall& c) {
  // The last argument is the name a missing file is reported under; the intro form below shares
  // it.
  ReplaceMusic(ArgString(c, 0), "", ArgIntOr(c, 1, 1), "music_replace");
  return ReturnInt(c, 0);
}

int music_replace_intro(TBuiltinCall& c) {
  ReplaceMusic(ArgString(c, 0), ArgString(c, 1), 1, "music_replace");
  return ReturnInt(c, 0);
}

int music_stop(TBuiltinCall& c) {
  StopMusic();
  return ReturnInt(c, 0);
}

int music_pause(TBuiltinCall& c) {
  // The id and names stay in place, so music_resume finds the same stream again.
  PauseStream(Music().id);
  return ReturnInt(c, 0);
}

int music_resume(TBuiltinCall& c) {
  ResumeStream(Music().id);
  return ReturnInt(c, 0);
}

int music_vol(TBuiltinCall& c) {
  // The level is both applied now and kept in next_volume, which a later change of the music
  // master reads again.
  SetChannelLevel(Music().id, Music().next_volume, ArgInt(c, 0), MusicMaster());
  return ReturnInt(c, 0);
}

int music_fade(TBuiltinCall& c) {
  FadeChannel(Music().id, ArgInt(c, 0), ArgInt(c, 1), MusicMaster());
  return ReturnInt(c, 0);
}

int music_fadeout(TBuiltinCall& c) {
  FadeOutMusic(ArgInt(c, 0));
  return ReturnInt(c, 0);
}

// The first run fades out and waits the fade's time; 0 ms (always while skipping) stops the
// music at once and keeps its names and next volume.
int music_fadeout_wait(TBuiltinCall& c) {
  // The slot carries the state from run to run: 0 marks the first run, anything else is the time
  // at which the wait ends.
  int32_t& until = *c.wait_until;
  if (until == 0) {
    const int32_t ms = IsSkipping() ? 0 : ArgInt(c, 0);
    if (ms == 0) {
      StopStream(Music().id);
      // Since the file name stays, ApplySoundSwitches can start this music again from its empty
      // id. After FadeOutMusic it cannot, as the names are gone.
      Music().id = 0;
      return ReturnInt(c, 0);
    }
    FadeOutMusic(ms);
    // With 500 the first run starts the fade and sets a target 500 ms ahead; the following runs
    // skip this block and just test the target.
    until = WaitTargetAfter(ms);
    return kBuiltinWait;
  }
  if (!TimeWaitOver(until)) return kBuiltinWait;
  // Back to 0, so that a later call with this slot starts its own fade instead of taking the old
  // target for its own.
  until = 0;
  return ReturnInt(c, 0);
}

int music_stat(TBuiltinCall& c) { return ReturnInt(c, GetStreamStatus(Music().id)); }

// When skipping ends the wait, the music is stopped and its id cleared, but its names stay.
int music_wait(TBuiltinCall& c) { return WaitOnChannel(c, Music().id); }

int music_reset_stat(TBuiltinCall& c) {
  ClearStreamEnded(Music().id);
  return ReturnInt(c, 0);
}

int music_store(TBuiltinCall& c) {
  StoreMusic();
  return ReturnInt(c, 0);
}

int music_restore(TBuiltinCall& c) {
  // Does nothing when the stored names and loop flag already match the channel's; with no stored
  // file it stops the music.
  RestoreStoredMusic();
  return ReturnInt(c, 0);
}

constexpr TBuiltinRow kRows[] = {
    {0x4980f82c, "music", TBuiltinKind::kNormal, "s[i", music},
    {0x0dc634c4, "music_intro", TBuiltinKind::kNormal, "ss", music_intro},
    {0xabb7fcfb, "music_replace", TBuiltinKind::kNormal, "s[i", music_replace},
    {0x844d2028, "music_replace_intro", TBuiltinKind::kNormal, "ss", music_replace_intro},
    {0x0c070535, "music_stop", TBuiltinKind::kNormal, "", music_stop},
    {0x2626fe02, "music_pause", TBuiltinKind::kNormal, "", music_pause},
    {0xd011ff32, "music_resume", TBuiltinKind::kNormal, "", music_resume},
    {0xe7b90df5, "music_vol", TBuiltinKind::kNormal, "i", music_vol},
    {0x4f6367b3, "music_fade", TBuiltinKind::kNormal, "ii", music_fade},
    {0x15eedeaa, "music_fadeout", TBuiltinKind::kNormal, "i", music_fadeout},
    {0x379fdb39, "music_fadeout_wait", TBuiltinKind::kNormal, "i", music_fadeout_wait},
    {0xf8d8925b, "music_stat", TBuiltinKind::kNormal, "", music_stat},
    {0xd8279a9b, "music_wait", TBuiltinKind::kNormal, "", music_wait},
    {0x91ceacf2, "music_reset_stat", TBuiltinKind::kNormal, "", music_reset_stat},
    {0xa589dbd1, "music_store", TBuiltinKind::kNormal, "", music_store},
    {0xf86fc950, "music_restore", TBuiltinKind::kNormal, "", music_restore},
};

}  // namespace

// Other files see this const because builtin_families.h declares it extern.
const TBuiltinFamily kMusicBuiltins{"music", kRows};

// Outside the unnamed namespace because the effect, voice and bank files link to it.
// StepChannelWait does the work and keeps the slot; this turns its answer into a wait code or a
// final 0.
int WaitOnChannel(TBuiltinCall& c, uint32_t& id) {
  return StepChannelWait(id, *c.wait_until) ? kBuiltinWait : ReturnInt(c, 0);
}

}  // namespace sorvin
