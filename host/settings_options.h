// The user options loaded from the registry at start-up, the start-up values handed out here
// and the values other parts park until they are needed. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvin {

constexpr int kVoiceSetupLevels = 30;

struct TUserOptions {
  int32_t effect_speed = 0, moji_speed = 0, auto_speed = 0;
  int32_t music_volume = 0, voice_volume = 0, sound_volume = 0;
  int32_t talk_male = 0, talk_female = 0, play_music = 0, play_sound = 0;
  int32_t voice_continue = 0, voice_panning = 0, voice_musicdown = 0, voice_musicdown_vol = 500;
  int32_t voice_setup_lvl[kVoiceSetupLevels] = {};  // 1000 on, 0 off
};

// The live options: the dialogs and the set built-ins change them (and store them).
TUserOptions& UserOptions();
// Once at start-up, after the main window exists: every option from its registry value with the
// env default, then the skip-read-only flag (written back). No value is limited to a range.
void LoadUserOptions();

int32_t GetMusicVolume();
int32_t GetVoiceVolume();
int32_t GetSoundVolume();
// The on flags, 0 when the matching volume is 0.
int32_t IsMusicOn();
int32_t IsSoundOn();
int32_t IsMaleVoiceOn();
int32_t IsFemaleVoiceOn();

// Values start-up reads from the registry and only hands out here.
struct TStartupValues {
  int32_t nanido = 0;
  int32_t game_speed = 1;
  int32_t reprot_no_voice = 0, reprot_no_pic = 0, log_no_voice = 1, log_no_pic = 1;
  int32_t auto_open_error_line = 1, fast_voice_play = 0;
};
void SetStartupValues(const TStartupValues& values);
int32_t GetNanido();
int32_t GetGameSpeed();
// The menu's difficulty and game-speed items (stored at the orderly end).
void SetNanido(int32_t value);
void SetGameSpeed(int32_t value);
int32_t GetLogNoVoice();
int32_t GetLogNoPic();
int32_t GetReprotNoVoice();
int32_t GetReprotNoPic();
int32_t GetAutoOpenErrorLine();
// Always 0 in product mode.
int32_t GetFastVoicePlay();

// 0 = the display's default.
int32_t GetFullScFreq();
void SetFullScFreq(int32_t hz);
int32_t GetFullScBits();
void SetFullScBits(int32_t bits);

// The script object the main loop loads at the next restart instead of "start" (empty: none).
// Names of 260 bytes or more are cut to 259 at a character boundary. Returns the kept length
// with the terminator.
int32_t SetNextStartScript(std::string_view name);
const std::string& GetNextStartScript();
void ClearNextStartScript();

// The script source last dropped on the window (empty = none), cut like the start script.
void SetDroppedFile(std::string_view path);
const std::string& GetDroppedFile();
void ClearDroppedFile();
// 0 no drops, 1 drops accepted, 2 accepted and a dropped script source reloads the run after
// compiling. Set by the scripts, read by the main window's command hook.
void SetDropMode(int32_t mode);
int32_t GetDropMode();

// Test aid: options, start-up and parked values as before loading.
void ResetSettingsOptionsForTesting();

}  // namespace sorvin
