// The voice channel. A voice plays through the message engine, which keeps it in the history.
#include "sound/builtins/builtin_families.h"
#include "sound/builtins/channel_builtins.h"
#include "sound/channel_ops.h"
#include "sound/channel_play.h"
#include "sound/sound_device.h"
#include "sound/sound_names.h"
#include "sound/sound_stream.h"
#include "sound/voice_link.h"

namespace sorvin {
namespace {

TSoundChannel& Voice() { return SoundChannels().voice; }
// InitDirectSound gives 0 when the device can be used; the test is made at each call, not
// remembered here.
bool DeviceUp() { return InitDirectSound() == 0; }

int voice(TBuiltinCall& c) {
  if (DeviceUp()) {
    const std::string_view name = ArgString(c, 0);
    // The name is stored before the record is sent, so voice_get_fn already gives it whatever
    // becomes of the voice. No stream is started in this function.
    Voice().file = ChannelName(name);
    SendVoiceRecord(name, ArgIntOr(c, 1, 0));
  }
  return ReturnInt(c, 0);
}

int voice_direct(TBuiltinCall& c) {
  // The result, false without a device, is dropped: the script gets 0 either way.
  PlayVoiceDirect(ArgString(c, 0), ArgIntOr(c, 1, 0));
  return ReturnInt(c, 0);
}

int voice_stop(TBuiltinCall& c) {
  StopChannel(Voice().id, Voice().next_volume);
  return ReturnInt(c, 0);
}

int voice_vol(TBuiltinCall& c) {
  // Without a device the level is not stored either, so the next voice keeps the one it had.
  if (DeviceUp()) SetChannelLevel(Voice().id, Voice().next_volume, ArgInt(c, 0), VoiceMaster());
  return ReturnInt(c, 0);
}

// Without a voice playing the pan waits for the next one.
int voice_pan(TBuiltinCall& c) {
  if (DeviceUp()) {
    if (Voice().id != 0) {
      SetStreamPan(Voice().id, ArgInt(c, 0));
    } else {
      // Used up by the next start in StartVoice or PlayVoiceDirect, even if that voice is not
      // heard. A value of 0 is the same as no waiting pan.
      Voice().pending_pan = ArgInt(c, 0);
    }
  }
  return ReturnInt(c, 0);
}

int voice_fade(TBuiltinCall& c) {
  // Leaves next_volume alone, so the next voice does not start at the faded level.
  FadeChannel(Voice().id, ArgInt(c, 0), ArgInt(c, 1), VoiceMaster());
  return ReturnInt(c, 0);
}

int voice_fadeout(TBuiltinCall& c) {
  FadeOutChannel(Voice().id, Voice().next_volume, ArgInt(c, 0));
  return ReturnInt(c, 0);
}

// Without a device the status is 0, the same as a channel with nothing to wait for.
int voice_stat(TBuiltinCall& c) { return ReturnInt(c, DeviceUp() ? GetStreamStatus(Voice().id) : 0); }

// By reference, since skipping stops the voice and clears the id during the wait.
int voice_wait(TBuiltinCall& c) { return WaitOnChannel(c, Voice().id); }

// Neither stopping nor fading out clears the name, so this is the last voice asked for, playing or
// not, until a reset of the channels.
int voice_get_fn(TBuiltinCall& c) { return ReturnString(c, Voice().file); }

constexpr TBuiltinRow kRows[] = {
    {0x32d0236c, "voice", TBuiltinKind::kNormal, "s[i", voice},
    {0x90d5298a, "voice_direct", TBuiltinKind::kNormal, "s[i", voice_direct},
    {0x05d6ed69, "voice_stop", TBuiltinKind::kNormal, "", voice_stop},
    {0x801d7af9, "voice_vol", TBuiltinKind::kNormal, "i", voice_vol},
    {0xdf91cfc5, "voice_pan", TBuiltinKind::kNormal, "i", voice_pan},
    {0x46b28fef, "voice_fade", TBuiltinKind::kNormal, "ii", voice_fade},
    {0x173b92d1, "voice_fadeout", TBuiltinKind::kNormal, "i", voice_fadeout},
    {0xf1097a07, "voice_stat", TBuiltinKind::kNormal, "", voice_stat},
    {0xd1f672c7, "voice_wait", TBuiltinKind::kNormal, "", voice_wait},
    {0xdeaf7041, "voice_get_fn", TBuiltinKind::kNormal, "", voice_get_fn},
};

}  // namespace

// Needs the extern declaration in builtin_families.h to be visible outside this file.
const TBuiltinFamily kVoiceBuiltins{"voice", kRows};

}  // namespace sorvin
