// The numbered channels: the voice_ch and sound_ch banks of 20, one handler per operation for
// both banks, telling the bank by the id it was called with.
#include <array>
#include <string>

#include "platform/text_encoding.h"
#include "sound/builtins/builtin_families.h"
#include "sound/builtins/channel_builtins.h"
#include "sound/channel_ops.h"
#include "sound/channel_play.h"
#include "sound/sound_device.h"
#include "sound/sound_stream.h"
#include "vm/errors/script_error.h"

namespace sorvin {
namespace {

// The order is the column order of kBankIds, kHandlers and kSignatures, so a new operation goes at
// the same place in all four. kBankOps stays last because it serves as the count, 8.
enum TBankOp { kStart, kStop, kVolume, kFade, kFadeOut, kStatus, kWait, kFileName, kBankOps };

struct TNamedId {
  uint32_t id;
  const char* name;
};

// Row 0 must stay the voice bank and row 1 the sound bank, since IsVoiceBank searches row 0 alone.
constexpr TNamedId kBankIds[2][kBankOps] = {
    {{0x8e8167f2, "voice_ch"},
     {0x5a981e41, "voice_ch_stop"},
     {0xcb665ac0, "voice_ch_vol"},
     {0x19fc7cc7, "voice_ch_fade"},
     {0x8f905b3f, "voice_ch_fadeout"},
     {0xae47892f, "voice_ch_stat"},
     {0x8eb881ef, "voice_ch_wait"},
     {0x4604b9af, "voice_ch_get_fn"}},
    {{0x8424cf12, "sound_ch"},
     {0xdfcf9f75, "sound_ch_stop"},
     {0xf9d7b692, "sound_ch_vol"},
     {0x9cabfdf3, "sound_ch_fade"},
     {0x7b657bab, "sound_ch_fadeout"},
     {0x2b10081b, "sound_ch_stat"},
     {0x0bef00db, "sound_ch_wait"},
     {0xb2f1993b, "sound_ch_get_fn"}},
};
// The pan exists for the voice bank only, so it has no column in kBankIds and gets a row of its
// own in MakeRows.
constexpr uint32_t kVoiceChPan = 0x94eaeffc;

// An id found neither here nor as the pan counts as the sound bank's: 0xdfcf9f75 matches none of
// row 0, so the call works on sound_bank.
bool IsVoiceBank(const TBuiltinCall& c) {
  if (c.row->id == kVoiceChPan) return true;
  for (const TNamedId& n : kBankIds[0]) {
    if (n.id == c.row->id) return true;
  }
  return false;
}

TChannelBank& Bank(const TBuiltinCall& c) {
  return IsVoiceBank(c) ? SoundChannels().voice_bank : SoundChannels().sound_bank;
}
int32_t BankMaster(const TBuiltinCall& c) { return IsVoiceBank(c) ? VoiceMaster() : SoundMaster(); }

// The channel of the first argument; a number outside 0..19 is reported with `name` and gives null.
TNumberedChannel* ArgChannel(const TBuiltinCall& c, const char* name) {
  const int32_t ch = ArgInt(c, 0);
  // The pointer leads into the static channel state, so handlers change the channel itself through
  // it and nobody frees it.
  if (ch >= 0 && ch < kBankChannels) return &Bank(c).channels[ch];
  const std::string text =
      std::string(name) + Jp(" : chは0～") + std::to_string(kBankChannels - 1) + Jp("です");
  ReportScriptError("%s", text.c_str());
  return nullptr;
}
TNumberedChannel* ArgChannel(const TBuiltinCall& c) { return ArgChannel(c, c.row->name); }

int voice_ch(TBuiltinCall& c) {
  if (TNumberedChannel* n = ArgChannel(c))
    PlayBankChannel(*n, ArgString(c, 1), ArgIntOr(c, 2, 0), IsVoiceBank(c));
  return ReturnInt(c, 0);
}

int voice_ch_stop(TBuiltinCall& c) {
  // next_volume belongs to the bank, not to the channel, so stopping one channel also puts the
  // level of the bank's next start back to full.
  if (TNumberedChannel* n = ArgChannel(c)) StopChannel(n->id, Bank(c).next_volume);
  return ReturnInt(c, 0);
}

int voice_ch_vol(TBuiltinCall& c) {
  TNumberedChannel* n = ArgChannel(c);
  // A level set on channel 3 is also the one at which the bank's next start plays, even on channel
  // 7. Without a device neither the stream nor that stored level changes.
  if (n && InitDirectSound() == 0) SetChannelLevel(n->id, Bank(c).next_volume, ArgInt(c, 1), BankMaster(c));
  return ReturnInt(c, 0);
}

int voice_ch_fade(TBuiltinCall& c) {
  // The level is scaled by the bank's master, and the bank's next_volume is left alone, so a fade
  // has no effect on later starts.
  if (TNumberedChannel* n = ArgChannel(c)) FadeChannel(n->id, ArgInt(c, 1), ArgInt(c, 2), BankMaster(c));
  return ReturnInt(c, 0);
}

int voice_ch_fadeout(TBuiltinCall& c) {
  if (TNumberedChannel* n = ArgChannel(c)) FadeOutChannel(n->id, Bank(c).next_volume, ArgInt(c, 1));
  return ReturnInt(c, 0);
}

int voice_ch_stat(TBuiltinCall& c) {
  TNumberedChannel* n = ArgChannel(c);
  // A bad channel number and a missing device both give 0, after the bad number has been reported.
  return ReturnInt(c, n && InitDirectSound() == 0 ? GetStreamStatus(n->id) : 0);
}

int voice_ch_wait(TBuiltinCall& c) {
  TNumberedChannel* n = ArgChannel(c);
  // The id is passed by reference because a wait cut short by skipping stops the stream and sets
  // the id to 0.
  return n ? WaitOnChannel(c, n->id) : ReturnInt(c, 0);
}

int voice_ch_get_fn(TBuiltinCall& c) {
  // The name outlasts the sound: PlayBankChannel stores it before looking the file up, and
  // stopping or fading out does not clear it.
  TNumberedChannel* n = ArgChannel(c);
  return ReturnString(c, n ? n->name : "");
}

// Reported with the file-name built-in's text, as it always was. Without a voice playing the
// pan waits for the channel's next one.
int voice_ch_pan(TBuiltinCall& c) {
  if (TNumberedChannel* n = ArgChannel(c, "voice_ch_get_fn")) {
    if (n->id != 0) {
      SetStreamPan(n->id, ArgInt(c, 1));
    } else {
      // A waiting pan of 0 is the same as none, because PlayBankChannel applies it only when it is
      // not 0.
      n->pending_pan = ArgInt(c, 1);
    }
  }
  return ReturnInt(c, 0);
}

constexpr TBuiltinFn kHandlers[kBankOps] = {voice_ch,         voice_ch_stop, voice_ch_vol,  voice_ch_fade,
                                            voice_ch_fadeout, voice_ch_stat, voice_ch_wait, voice_ch_get_fn};
// One letter per argument, s read with ArgString and i with ArgInt; those after the [ may be left
// out and are read with ArgIntOr. The strings must agree with the argument indexes in the
// handlers.
constexpr const char* kSignatures[kBankOps] = {"is[i", "i", "ii", "iii", "ii", "i", "i", "i"};

// Fills the table at compile time: 2 * 8 + 1 = 17 rows, voice_ch at 0 to 7, sound_ch at 8 to 15
// and the pan at 16. The array size must grow with each row added by hand.
constexpr auto MakeRows() {
  std::array<TBuiltinRow, 2 * kBankOps + 1> rows{};
  size_t k = 0;
  for (const auto& bank : kBankIds) {
    for (int op = 0; op < kBankOps; ++op)
      rows[k++] = {bank[op].id, bank[op].name, TBuiltinKind::kNormal, kSignatures[op], kHandlers[op]};
  }
  rows[k++] = {kVoiceChPan, "voice_ch_pan", TBuiltinKind::kNormal, "ii", voice_ch_pan};
  return rows;
}

constexpr auto kRows = MakeRows();

}  // namespace

// A const at namespace scope is private to its file by default; the extern declaration in
// builtin_families.h is what lets other files link to it.
const TBuiltinFamily kSoundBankBuiltins{"sound bank", kRows};

}  // namespace sorvin
