/*
 * Moves the sound settings between the shared user options and plain models whose boxes and
 * sliders a dialog edits. Opening copies the options into a model; accepting copies the model
 * back. A reset writes the play switches to the options at once but puts the music, voice and
 * sound volumes only in the model, so those wait for the accept. The sound page wraps the volume
 * functions and adds the voice behaviour. The write lists are built from the options, not from a
 * model, so SoundPageWrites belongs after AcceptSoundPage.
 */
#include "dialogs/volume_config.h"

#include <algorithm>

#include "dialogs/dialog_links.h"
#include "host/settings_env.h"
#include "host/settings_options.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

// Applied both on the way in and on the way out, so a stored 1200 shows as 1000 and a slider at -5
// is kept as 0.
int32_t Level(int32_t v) { return std::clamp<int32_t>(v, 0, kVolumeMax); }

// The play switches and volumes of the options into the boxes and sliders.
void FillFromOptions(TVolumeModel& m) {
  const TUserOptions& o = UserOptions();
  // The sense is inverted: an option of 0 checks its box, and any other value leaves it clear.
  m.male_off = o.talk_male == 0;
  m.female_off = o.talk_female == 0;
  m.music_off = o.play_music == 0;
  m.sound_off = o.play_sound == 0;
}

// The volumes and play switches as stored, in their order.
TOptionWrites VolumeWrites() {
  const TUserOptions& o = UserOptions();
  TOptionWrites w;
  AddIntWrite(w, "MusicVolume", o.music_volume);
  AddIntWrite(w, "VoiceVolume", o.voice_volume);
  AddIntWrite(w, "SoundVolume", o.sound_volume);
  AddIntWrite(w, "TalkMale", o.talk_male);
  AddIntWrite(w, "TalkFemale", o.talk_female);
  AddIntWrite(w, "PlayMusic", o.play_music);
  AddIntWrite(w, "PlaySound", o.play_sound);
  return w;
}

}  // namespace

TVolumeModel OpenVolumeConfig() {
  TVolumeModel m;
  const TUserOptions& o = UserOptions();
  m.music = Level(o.music_volume);
  m.voice = Level(o.voice_volume);
  m.sound = Level(o.sound_volume);
  FillFromOptions(m);
  m.male_label = Jp("男性の音声をＯＦＦ");
  m.female_label = Jp("女性の音声をＯＦＦ");
  // An alternative text wins over the gender-free setting: the male box stays, with that text as
  // its label.
  if (const char* alt = GetAltGenderSetting()) {
    m.male_label = alt;
    m.female_label = Jp("音声をＯＦＦ");
  } else if (GetGenderFreeSetting()) {
    // The female box now stands for all voices, and accepting sets talk_male to 1 whatever
    // male_off holds.
    m.show_male = false;
    m.female_label = Jp("音声をＯＦＦ");
  }
  return m;
}

void ResetVolumeConfig(TVolumeModel& m) {
  TUserOptions& o = UserOptions();
  m.music = Level(GetMusicVolDefault());
  m.voice = Level(GetVoiceVolDefault());
  m.sound = Level(GetSoundVolDefault());
  o.talk_male = GetTalkMaleDefault();
  o.talk_female = GetTalkFemaleDefault();
  o.play_music = GetPlayMusicDefault();
  o.play_sound = GetPlaySoundDefault();
  // Reads the options again, so it has to follow the four assignments above.
  FillFromOptions(m);
  MoveMusicSlider(m.music);
}

void MoveMusicSlider(int32_t position) { DialogApplyMusicVolume(Level(position)); }

TOptionWrites AcceptVolumeConfig(const TVolumeModel& m) {
  TUserOptions& o = UserOptions();
  o.music_volume = Level(m.music);
  o.voice_volume = Level(m.voice);
  o.sound_volume = Level(m.sound);
  // A box the dialog leaves out reads as unchecked.
  o.talk_male = m.show_male && m.male_off ? 0 : 1;
  o.talk_female = m.female_off ? 0 : 1;
  o.play_music = m.music_off ? 0 : 1;
  o.play_sound = m.sound_off ? 0 : 1;
  return VolumeWrites();
}

TSoundPageModel OpenSoundPage() {
  TSoundPageModel m;
  m.volumes = OpenVolumeConfig();
  const TUserOptions& o = UserOptions();
  m.musicdown_vol = Level(o.voice_musicdown_vol);
  m.stop_voice = o.voice_continue == 0;
  m.panning = o.voice_panning != 0;
  m.musicdown = o.voice_musicdown != 0;
  return m;
}

void ResetSoundPage(TSoundPageModel& m) {
  TUserOptions& o = UserOptions();
  o.voice_panning = GetVoicePanningDefault();
  o.voice_continue = 1;
  o.voice_musicdown = 0;
  o.voice_musicdown_vol = 500;
  ResetVolumeConfig(m.volumes);
  m.musicdown_vol = o.voice_musicdown_vol;
  m.stop_voice = false;
  m.panning = o.voice_panning != 0;
  m.musicdown = false;
}

void AcceptSoundPage(const TSoundPageModel& m) {
  // The returned writes are dropped here; SoundPageWrites builds the same seven again from the
  // options.
  AcceptVolumeConfig(m.volumes);
  TUserOptions& o = UserOptions();
  o.voice_musicdown_vol = Level(m.musicdown_vol);
  o.voice_continue = m.stop_voice ? 0 : 1;
  o.voice_panning = m.panning ? 1 : 0;
  o.voice_musicdown = m.musicdown ? 1 : 0;
}

TOptionWrites SoundPageWrites() {
  const TUserOptions& o = UserOptions();
  TOptionWrites w = VolumeWrites();
  AddIntWrite(w, "VoiceContinue", o.voice_continue);
  AddIntWrite(w, "VoicePanning", o.voice_panning);
  AddIntWrite(w, "VoiceMusicdown", o.voice_musicdown);
  AddIntWrite(w, "VoiceMusicdownVol", o.voice_musicdown_vol);
  return w;
}

}  // namespace sorvin
