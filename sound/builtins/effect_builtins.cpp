// The four effect channels: one handler per operation serves sound, sound2, sound3 and sound4,
// telling the channel by the id it was called with.
#include <array>

#include "sound/builtins/builtin_families.h"
#include "sound/builtins/channel_builtins.h"
#include "sound/channel_ops.h"
#include "sound/channel_play.h"
#include "sound/sound_names.h"
#include "sound/sound_stream.h"

namespace sorvin {
namespace {

// Same order as the columns of kEffectIds, kHandlers and kSignatures; kEffectOps is the count, 9.
enum TEffectOp { kStart, kIntro, kStop, kVolume, kFade, kFadeOut, kStatus, kWait, kFileName, kEffectOps };

struct TNamedId {
  uint32_t id;
  const char* name;
};

// The row number is the index into SoundChannels().effects and the one PlayEffect takes, so row 0
// is sound and row 3 is sound4. Swapping rows would swap channels.
constexpr TNamedId kEffectIds[kEffectChannels][kEffectOps] = {
    {{0xf62e3ca7, "sound"},
     {0xb268f04f, "sound_intro"},
     {0x83a53ffa, "sound_stop"},
     {0x201d3d29, "sound_vol"},
     {0xc0c15d7c, "sound_fade"},
     {0x926c13e5, "sound_fadeout"},
     {0x777aa894, "sound_stat"},
     {0x5785a054, "sound_wait"},
     {0x5bf8f175, "sound_get_fn"}},
    {{0x708b0256, "sound2"},
     {0xde1e2ed0, "sound2_intro"},
     {0x546f69c3, "sound2_stop"},
     {0xe799eac8, "sound2_vol"},
     {0x170b0b45, "sound2_fade"},
     {0x2e861c51, "sound2_fadeout"},
     {0xa0b0fead, "sound2_stat"},
     {0x804ff66d, "sound2_wait"},
     {0xe712fec1, "sound2_get_fn"}},
    {{0xed84e320, "sound3"},
     {0x4311cfa6, "sound3_intro"},
     {0x838de99b, "sound3_stop"},
     {0x08cb5c29, "sound3_vol"},
     {0xc0e98b1d, "sound3_fade"},
     {0x39ae7891, "sound3_fadeout"},
     {0x77527ef5, "sound3_stat"},
     {0x57ad7635, "sound3_wait"},
     {0xf03a9a01, "sound3_get_fn"}},
    {{0x884949e0, "sound4"},
     {0x26dc6566, "sound4_intro"},
     {0xc9b362d0, "sound4_stop"},
     {0xe9e5564d, "sound4_vol"},
     {0x8ad70056, "sound4_fade"},
     {0x5c7746d1, "sound4_fadeout"},
     {0x3d6cf5be, "sound4_stat"},
     {0x1d93fd7e, "sound4_wait"},
     {0x95e3a441, "sound4_get_fn"}},
};

// Searches the whole table for the id of the called row: 0x57ad7635 stands in the third row, so
// sound3_wait works on effect 2.
int EffectIndex(const TBuiltinCall& c) {
  for (int i = 0; i < kEffectChannels; ++i) {
    for (const TNamedId& n : kEffectIds[i]) {
      if (n.id == c.row->id) return i;
    }
  }
  return 0;  // only the rows below call these handlers
}

TSoundChannel& Effect(const TBuiltinCall& c) { return SoundChannels().effects[EffectIndex(c)]; }

int sound(TBuiltinCall& c) {
  // The loop flag is 0 when left out. With intro false the empty second name is never looked up.
  PlayEffect(EffectIndex(c), ArgString(c, 0), "", ArgIntOr(c, 1, 0), false);
  return ReturnInt(c, 0);
}

int sound_intro(TBuiltinCall& c) {
  // With intro true the second file must be found too, even if the script passes an empty name, or
  // nothing starts. The loop flag is fixed at 1.
  PlayEffect(EffectIndex(c), ArgString(c, 0), ArgString(c, 1), 1, true);
  return ReturnInt(c, 0);
}

int sound_stop(TBuiltinCall& c) {
  TSoundChannel& e = Effect(c);
  // Each effect channel has its own next_volume, unlike the banks, so stopping one leaves the
  // level waiting on the other three as it was.
  StopChannel(e.id, e.next_volume);
  return ReturnInt(c, 0);
}

int sound_vol(TBuiltinCall& c) {
  TSoundChannel& e = Effect(c);
  // The level is stored even when nothing plays, and the channel's next start then uses it.
  SetChannelLevel(e.id, e.next_volume, ArgInt(c, 0), SoundMaster());
  return ReturnInt(c, 0);
}

int sound_fade(TBuiltinCall& c) {
  // A fade acts on the stream alone; the stored next_volume stays as it was.
  FadeChannel(Effect(c).id, ArgInt(c, 0), ArgInt(c, 1), SoundMaster());
  return ReturnInt(c, 0);
}

int sound_fadeout(TBuiltinCall& c) {
  TSoundChannel& e = Effect(c);
  FadeOutChannel(e.id, e.next_volume, ArgInt(c, 0));
  return ReturnInt(c, 0);
}

int sound_stat(TBuiltinCall& c) { return ReturnInt(c, GetStreamStatus(Effect(c).id)); }

// Passed by reference, so that skipping can stop the effect and clear the channel's id.
int sound_wait(TBuiltinCall& c) { return WaitOnChannel(c, Effect(c).id); }

// A looping effect gives its name until its end is first heard.
int sound_get_fn(TBuiltinCall& c) {
  const TSoundChannel& e = Effect(c);
  // Status 1 is the value StepChannelWait treats as still playing; with any other status, or id 0,
  // the script gets an empty name although e.file may still be set.
  return ReturnString(c, e.id != 0 && GetStreamStatus(e.id) == 1 ? e.file : "");
}

int sound_file_exist(TBuiltinCall& c) {
  std::string resolved;
  // The resolved path is dropped, as the script needs just the 1 or 0. A missing file is an
  // ordinary answer here, so the lookup is not the ResolveOrReportSound of the starts.
  return ReturnInt(c, ResolveSoundName(ArgString(c, 0), resolved) ? 1 : 0);
}
// A second script name for the same check, with an id of its own.
int sound_file_exist2(TBuiltinCall& c) { return sound_file_exist(c); }

constexpr TBuiltinFn kHandlers[kEffectOps] = {sound,         sound_intro, sound_stop, sound_vol,   sound_fade,
                                              sound_fadeout, sound_stat,  sound_wait, sound_get_fn};
constexpr const char* kSignatures[kEffectOps] = {"s[i", "ss", "", "i", "ii", "i", "", "", ""};

// Fills 4 * 9 + 2 = 38 rows at compile time. Operation op of channel i lands at i * 9 + op, so
// sound2_stop is row 11, and the two file checks take rows 36 and 37.
constexpr auto MakeRows() {
  std::array<TBuiltinRow, kEffectChannels * kEffectOps + 2> rows{};
  size_t k = 0;
  for (const auto& channel : kEffectIds) {
    for (int op = 0; op < kEffectOps; ++op)
      rows[k++] = {channel[op].id, channel[op].name, TBuiltinKind::kNormal, kSignatures[op], kHandlers[op]};
  }
  rows[k++] = {0x45ad5f4d, "sound_file_exist", TBuiltinKind::kNormal, "s", sound_file_exist};
  rows[k++] = {0x649cfc79, "sound_file_exist2", TBuiltinKind::kNormal, "s", sound_file_exist2};
  return rows;
}

constexpr auto kRows = MakeRows();

}  // namespace

// Visible to other files through its extern declaration in builtin_families.h; without that
// include the const would be private to this file.
const TBuiltinFamily kEffectBuiltins{"effect", kRows};

}  // namespace sorvin
