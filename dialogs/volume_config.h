// The volume dialog and the sound page of the configuration dialog: volumes 0..1000, the four
// play switches (checked = off) and, on the page, the voice behaviour. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/option_writes.h"

namespace sorvin {

constexpr int32_t kVolumeMax = 1000;

struct TVolumeModel {
  int32_t music = 0, voice = 0, sound = 0;  // kept to 0..kVolumeMax
  bool male_off = false, female_off = false, music_off = false, sound_off = false;
  // The male box is left out when the game has no gender split (GENDERFREE).
  bool show_male = true;
  std::string male_label, female_label;  // CP932
};

// The sound page adds the voice behaviour to the same controls.
struct TSoundPageModel {
  TVolumeModel volumes;
  int32_t musicdown_vol = 0;  // music level while a voice plays, 0..kVolumeMax
  bool stop_voice = false;    // "次テキスト表示時に音声を停止する" = not VoiceContinue
  bool panning = false, musicdown = false;
};

TVolumeModel OpenVolumeConfig();
// "初期化": the sliders to the env volumes and the play switches set at once, in the options
// themselves, to their env defaults; the music hears its new slider position.
void ResetVolumeConfig(TVolumeModel& m);
// The music slider moved: the playing music follows at once.
void MoveMusicSlider(int32_t position);
// OK: the options from the controls; the writes MusicVolume, VoiceVolume, SoundVolume,
// TalkMale, TalkFemale, PlayMusic, PlaySound.
TOptionWrites AcceptVolumeConfig(const TVolumeModel& m);

TSoundPageModel OpenSoundPage();
// As ResetVolumeConfig, and VoicePanning to its env default, VoiceContinue 1, VoiceMusicdown 0,
// VoiceMusicdownVol 500, in the options at once.
void ResetSoundPage(TSoundPageModel& m);
// OK: the options from the controls, nothing stored (the dialog's runner stores them).
void AcceptSoundPage(const TSoundPageModel& m);
// The eleven sound values in the order the configuration dialog stores them.
TOptionWrites SoundPageWrites();

}  // namespace sorvin
