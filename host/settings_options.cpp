/*
 * Keeps the user options, the start-up values and a few parked values in memory for the rest of
 * the engine. LoadUserOptions fills the options from the registry, with the env settings as
 * defaults, and the getters then answer from memory without reading the registry again. Changes
 * made through UserOptions or the setters take effect at the next getter call, but storing them is
 * left to the caller.
 */
#include "host/settings_options.h"

#include <cstdio>

#include "host/settings_env.h"
#include "host/settings_links.h"
#include "host/settings_registry.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {

// Buffers of 260 bytes keep at most 259.
constexpr size_t kMaxPathKept = 259;

TUserOptions g_options;
// Until SetStartupValues runs, the getters answer with the defaults of the struct, for example a
// game speed of 1.
TStartupValues g_startup;
int32_t g_full_sc_freq = 0;
int32_t g_full_sc_bits = 0;
std::string g_next_start_script;
std::string g_dropped_file;
int32_t g_drop_mode = 0;

}  // namespace

TUserOptions& UserOptions() { return g_options; }

// The links should be set before this runs, or the flag at the end is passed over. The env
// defaults are arguments, so each is read, and thereby cached, even when the registry holds a
// value.
void LoadUserOptions() {
  TUserOptions& o = g_options;
  o.effect_speed = ReadEngineRegInt("EffectSpeed", GetEffectSpeedDefault());
  o.moji_speed = ReadEngineRegInt("MojiSpeed", GetMojiSpeedDefault());
  o.auto_speed = ReadEngineRegInt("AutoSpeed", GetAutoSpeedDefault());
  o.music_volume = ReadEngineRegInt("MusicVolume", GetMusicVolDefault());
  o.voice_volume = ReadEngineRegInt("VoiceVolume", GetVoiceVolDefault());
  o.sound_volume = ReadEngineRegInt("SoundVolume", GetSoundVolDefault());
  o.talk_male = ReadEngineRegInt("TalkMale", GetTalkMaleDefault());
  o.talk_female = ReadEngineRegInt("TalkFemale", GetTalkFemaleDefault());
  o.play_music = ReadEngineRegInt("PlayMusic", GetPlayMusicDefault());
  o.play_sound = ReadEngineRegInt("PlaySound", GetPlaySoundDefault());
  o.voice_continue = ReadEngineRegInt("VoiceContinue", GetVoiceContinueDefault());
  o.voice_panning = ReadEngineRegInt("VoicePanning", GetVoicePanningDefault());
  o.voice_musicdown = ReadEngineRegInt("VoiceMusicdown", 0);
  o.voice_musicdown_vol = ReadEngineRegInt("VoiceMusicdownVol", 500);
  // The names run from VoiceSetupLvl0 to VoiceSetupLvl29 without padding; a level that is not
  // stored counts as on.
  for (int n = 0; n < kVoiceSetupLevels; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "VoiceSetupLvl%d", n);
    o.voice_setup_lvl[n] = ReadEngineRegInt(name, 1000);
  }
  const SettingsLinks& links = GetSettingsLinks();
  // The flag's current value serves as the default, so a missing registry value leaves it as it
  // was. That takes both links, the one to read and the one to write.
  if (links.get_fast_mode_flag && links.set_fast_mode_flag) {
    links.set_fast_mode_flag(ReadEngineRegInt("FastModeFlg_AR", links.get_fast_mode_flag()));
  }
}

int32_t GetMusicVolume() { return g_options.music_volume; }
int32_t GetVoiceVolume() { return g_options.voice_volume; }
int32_t GetSoundVolume() { return g_options.sound_volume; }
// Only the volume is tested; the flag is passed on as stored, so a play_music of 2 comes back as
// 2. Callers should test for non-zero rather than for 1.
int32_t IsMusicOn() { return g_options.music_volume == 0 ? 0 : g_options.play_music; }
int32_t IsSoundOn() { return g_options.sound_volume == 0 ? 0 : g_options.play_sound; }
// Male and female voices share one volume, so a voice volume of 0 turns both off whatever their
// own flags say.
int32_t IsMaleVoiceOn() { return g_options.voice_volume == 0 ? 0 : g_options.talk_male; }
int32_t IsFemaleVoiceOn() { return g_options.voice_volume == 0 ? 0 : g_options.talk_female; }

void SetStartupValues(const TStartupValues& values) { g_startup = values; }
int32_t GetNanido() { return g_startup.nanido; }
int32_t GetGameSpeed() { return g_startup.game_speed; }
void SetNanido(int32_t value) { g_startup.nanido = value; }
void SetGameSpeed(int32_t value) { g_startup.game_speed = value; }
int32_t GetLogNoVoice() { return g_startup.log_no_voice; }
int32_t GetLogNoPic() { return g_startup.log_no_pic; }
int32_t GetReprotNoVoice() { return g_startup.reprot_no_voice; }
int32_t GetReprotNoPic() { return g_startup.reprot_no_pic; }
int32_t GetAutoOpenErrorLine() { return g_startup.auto_open_error_line; }

int32_t GetFastVoicePlay() {
  auto product = GetSettingsLinks().is_product_mode;
  // Without a run mode the engine counts as a product, where development aids stay off.
  if (!product || product()) return 0;
  return g_startup.fast_voice_play;
}

int32_t GetFullScFreq() { return g_full_sc_freq; }
void SetFullScFreq(int32_t hz) { g_full_sc_freq = hz; }
int32_t GetFullScBits() { return g_full_sc_bits; }
void SetFullScBits(int32_t bits) { g_full_sc_bits = bits; }

// An empty name returns 1, for the terminator alone, and leaves no script parked. A name of 300
// single-byte characters keeps 259 and returns 260.
int32_t SetNextStartScript(std::string_view name) {
  g_next_start_script = sjis::Cut(name, kMaxPathKept);
  return static_cast<int32_t>(g_next_start_script.size()) + 1;
}
// The reference follows the parked string, so copy the name before calling ClearNextStartScript if
// it is needed afterwards.
const std::string& GetNextStartScript() { return g_next_start_script; }
void ClearNextStartScript() { g_next_start_script.clear(); }

// The path is kept whatever the drop mode is; acting on the mode is up to the caller.
void SetDroppedFile(std::string_view path) { g_dropped_file = sjis::Cut(path, kMaxPathKept); }
const std::string& GetDroppedFile() { return g_dropped_file; }
void ClearDroppedFile() { g_dropped_file.clear(); }
void SetDropMode(int32_t mode) { g_drop_mode = mode; }
int32_t GetDropMode() { return g_drop_mode; }

void ResetSettingsOptionsForTesting() {
  g_options = TUserOptions{};
  g_startup = TStartupValues{};
  g_full_sc_freq = g_full_sc_bits = 0;
  g_next_start_script.clear();
  g_dropped_file.clear();
  g_drop_mode = 0;
}

}  // namespace sorvin
