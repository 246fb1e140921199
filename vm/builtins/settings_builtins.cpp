// Scripts read and change the stored options.
#include "host/settings_links.h"
#include "host/settings_options.h"
#include "host/settings_registry.h"
#include "vm/dispatch/builtin_families.h"

namespace sorvin {
namespace {

// A set built-in takes the value as it comes: the scripts may read it back unchanged.
int SetOption(TBuiltinCall& c, int32_t& option, const char* value_name) {
  // The reference points into the live options, so the new value takes effect before it is written
  // out. After set_auto_speed(40), get_auto_speed gives 40 without reading the registry.
  option = ArgInt(c, 0);
  WriteEngineRegInt(value_name, option);
  return ReturnInt(c, 0);
}

// Does the work of SetOption with one more step, telling the sound side about the new level. The
// caller must pass a field, a value name and a kind that belong together, as nothing here checks
// that they match.
int SetVolume(TBuiltinCall& c, int32_t& option, const char* value_name, TVolumeKind kind) {
  option = ArgInt(c, 0);
  // The link may be unset. The volume is then still kept and written, and just the immediate
  // change in loudness is left out.
  if (auto apply = GetSettingsLinks().apply_master_volume) apply(kind, option);
  WriteEngineRegInt(value_name, option);
  return ReturnInt(c, 0);
}

// Returns a reference and not a copy; the setters pass its fields on to be assigned, and a copy
// would lose the change.
TUserOptions& O() { return UserOptions(); }

int get_effect_speed(TBuiltinCall& c) { return ReturnInt(c, O().effect_speed); }
int get_moji_speed(TBuiltinCall& c) {
  auto override_speed = GetSettingsLinks().text_speed_override;
  // -1 stands for no override, both when the link is unset and when the override itself returns
  // it. An override of 0 is a real speed and wins over the stored one. While an override is
  // active, a value given to set_moji_speed is stored but not what this returns.
  int32_t v = override_speed ? override_speed() : -1;
  return ReturnInt(c, v != -1 ? v : O().moji_speed);
}
int get_auto_speed(TBuiltinCall& c) { return ReturnInt(c, O().auto_speed); }
int get_talk_male(TBuiltinCall& c) { return ReturnInt(c, O().talk_male); }
int get_talk_female(TBuiltinCall& c) { return ReturnInt(c, O().talk_female); }
// The string is the name the value is stored under. Renaming it would leave values that players
// have already saved behind under the old name.
int set_effect_speed(TBuiltinCall& c) { return SetOption(c, O().effect_speed, "EffectSpeed"); }
int set_moji_speed(TBuiltinCall& c) { return SetOption(c, O().moji_speed, "MojiSpeed"); }
int set_auto_speed(TBuiltinCall& c) { return SetOption(c, O().auto_speed, "AutoSpeed"); }
int set_sound_volume(TBuiltinCall& c) {
  return SetVolume(c, O().sound_volume, "SoundVolume", TVolumeKind::kSound);
}
int set_voice_volume(TBuiltinCall& c) {
  return SetVolume(c, O().voice_volume, "VoiceVolume", TVolumeKind::kVoice);
}
int set_music_volume(TBuiltinCall& c) {
  return SetVolume(c, O().music_volume, "MusicVolume", TVolumeKind::kMusic);
}
// The voice options from here to get_voice_musicdown_vol can be read by scripts but have no setter
// in this family.
int get_voice_continue(TBuiltinCall& c) { return ReturnInt(c, O().voice_continue); }
int get_voice_panning(TBuiltinCall& c) { return ReturnInt(c, O().voice_panning); }
int get_voice_musicdown(TBuiltinCall& c) { return ReturnInt(c, O().voice_musicdown); }
int get_voice_musicdown_vol(TBuiltinCall& c) { return ReturnInt(c, O().voice_musicdown_vol); }
// The failsafe settings come from their own getter functions and not from the options object
// behind O().
int get_quickload_failsafe(TBuiltinCall& c) { return ReturnInt(c, GetQuickloadFailsafe()); }
int get_quicksave_failsafe(TBuiltinCall& c) { return ReturnInt(c, GetQuicksaveFailsafe()); }
int set_quickload_failsafe(TBuiltinCall& c) {
  // Only the stored value is written; unlike SetOption, no field in memory is updated here.
  WriteEngineRegInt("QuickloadFailsafe", ArgInt(c, 0));
  return ReturnInt(c, 0);
}
int set_quicksave_failsafe(TBuiltinCall& c) {
  WriteEngineRegInt("QuicksaveFailsafe", ArgInt(c, 0));
  return ReturnInt(c, 0);
}
// The font settings are passed on exactly as their getters give them, without being reduced to 0
// or 1.
int get_font_anti(TBuiltinCall& c) { return ReturnInt(c, GetFontAntiSetting()); }
int get_font_shadow(TBuiltinCall& c) { return ReturnInt(c, GetFontShadowSetting()); }
int get_fuchidori(TBuiltinCall& c) { return ReturnInt(c, GetFuchidoriSetting()); }
int get_font_bold(TBuiltinCall& c) { return ReturnInt(c, GetFontBoldSetting()); }

constexpr auto kN = TBuiltinKind::kNormal;
// The setters declare one integer, which ArgInt(c, 0) relies on; the getters take no arguments. A
// handler that starts reading another argument needs its signature changed as well.
constexpr TBuiltinRow kRows[] = {
    {0x111bd910, "get_effect_speed", kN, "", get_effect_speed},
    {0xe5c70196, "get_moji_speed", kN, "", get_moji_speed},
    {0xee154520, "get_auto_speed", kN, "", get_auto_speed},
    {0x02026ac6, "get_talk_male", kN, "", get_talk_male},
    {0x97bd691d, "get_talk_female", kN, "", get_talk_female},
    {0x0c93fcb4, "set_effect_speed", kN, "i", set_effect_speed},
    {0x6501cc30, "set_moji_speed", kN, "i", set_moji_speed},
    {0x6ed38886, "set_auto_speed", kN, "i", set_auto_speed},
    {0x072e738c, "set_sound_volume", kN, "i", set_sound_volume},
    {0x6eaec2a0, "set_voice_volume", kN, "i", set_voice_volume},
    {0x0c7a0e97, "set_music_volume", kN, "i", set_music_volume},
    {0xe5dcef92, "get_voice_continue", kN, "", get_voice_continue},
    {0x13c305da, "get_voice_panning", kN, "", get_voice_panning},
    {0xc692be76, "get_voice_musicdown", kN, "", get_voice_musicdown},
    {0xbfa74901, "get_voice_musicdown_vol", kN, "", get_voice_musicdown_vol},
    {0x68ba0964, "get_quickload_failsafe", kN, "", get_quickload_failsafe},
    {0xddd25909, "get_quicksave_failsafe", kN, "", get_quicksave_failsafe},
    {0x6fcb7185, "set_quickload_failsafe", kN, "i", set_quickload_failsafe},
    {0xdaa321e8, "set_quicksave_failsafe", kN, "i", set_quicksave_failsafe},
    {0x3513ee87, "get_font_anti", kN, "", get_font_anti},
    {0x735c88f1, "get_font_shadow", kN, "", get_font_shadow},
    {0x22c23fa2, "get_fuchidori", kN, "", get_fuchidori},
    {0xf4f00701, "get_font_bold", kN, "", get_font_bold},
};

}  // namespace

const TBuiltinFamily kSettingsBuiltins{"settings", kRows};

}  // namespace sorvin
