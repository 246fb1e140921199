// The voice and volume dialogs: what they show from the options and what OK, Cancel and
// "初期化" do to the options, the store and the sound.
#include "dialogs/voice_setup.h"
#include "dialogs/volume_config.h"
#include "tests/dialogs/dialog_fixture.h"

namespace sorvin::test {
namespace {

using VoiceSetupTest = DialogTest;
using VolumeTest = DialogTest;

TEST_F(VoiceSetupTest, NamedCharactersGetBoxesCheckedWhenTheirLevelIsZero) {
  // Level 0 mutes a character, so its box opens checked, while 1000 leaves it audible and
  // unchecked. Entry 0 has no stored level and also opens unchecked, so the default cannot be
  // zero.
  Reg("VoiceSetupLvl1", 0);
  Reg("VoiceSetupLvl2", 1000);
  Load();
  const std::string_view names[] = {Jp("あかり"), Jp("ひなた"), Jp("みずき")};
  SetVoiceSetupNames(names);
  TVoiceSetupModel m = OpenVoiceSetup();
  // The boxes follow the three names given, not the stored levels; the loop covers the whole table
  // so that a box shown past the last name fails too.
  for (int n = 0; n < kVoiceSetupEntries; ++n) EXPECT_EQ(m.shown[n], n < 3) << n;
  EXPECT_FALSE(m.checked[0]);
  EXPECT_TRUE(m.checked[1]);
  EXPECT_FALSE(m.checked[2]);
  EXPECT_FALSE(m.all_off);
  EXPECT_EQ(GetVoiceSetupName(1), Jp("ひなた"));
}

TEST_F(VoiceSetupTest, NamesAreClearedFirstAndCutOnACharacterBoundary) {
  std::string long_name;
  for (int i = 0; i < 70; ++i) long_name += Jp("あ");  // 140 bytes
  const std::string_view first[] = {"a", "b"};
  SetVoiceSetupNames(first);
  const std::string_view second[] = {long_name};
  SetVoiceSetupNames(second);
  // Seventy two-byte characters are cut to 126 bytes, which is 63 whole characters; an odd length
  // would leave half a character at the end.
  EXPECT_EQ(GetVoiceSetupName(0).size(), 126u);
  // The second list fills slot 0 alone, so the "b" from the first call would still be in slot 1 if
  // the names were not cleared before the new ones are set.
  EXPECT_EQ(GetVoiceSetupName(1), "");
}

TEST_F(VoiceSetupTest, OkWritesTheSwitchTheLevelsAndTheSwitchAgain) {
  Env("ISTALKFEMALE 0\n");
  Load();
  const std::string_view names[] = {"A", "B"};
  SetVoiceSetupNames(names);
  TVoiceSetupModel m = OpenVoiceSetup();
  EXPECT_TRUE(m.all_off);
  m.all_off = false;
  m.checked[1] = true;
  const TOptionWrites w = AcceptVoiceSetup(m);
  // One switch, thirty levels and the second switch name make 32 writes, so level n sits at index
  // n + 1. The whole table is written although two names are set. A shorter list has to stop the
  // test here, before w[1] and w[30] are read.
  ASSERT_EQ(w.size(), 32u);
  EXPECT_EQ(w.front().name, "IsTalkFemale");
  EXPECT_EQ(w[1].name, "VoiceSetupLvl0");
  EXPECT_EQ(w[30].name, "VoiceSetupLvl29");
  EXPECT_EQ(w.back().name, "TalkFemale");
  StoreOptionWrites(w);
  EXPECT_EQ(Stored("IsTalkFemale"), 1);
  EXPECT_EQ(Stored("TalkFemale"), 1);
  // A box left unchecked is written as 1000 and a checked one as 0; clearing all_off is what turns
  // both switch names to 1.
  EXPECT_EQ(Stored("VoiceSetupLvl0"), 1000);
  EXPECT_EQ(Stored("VoiceSetupLvl1"), 0);
  EXPECT_EQ(UserOptions().talk_female, 1);
  EXPECT_EQ(UserOptions().voice_setup_lvl[1], 0);
}

TEST_F(VoiceSetupTest, LevelsAreClampedToTheTableAndZeroWhileTalkFemaleIsOff) {
  Load();
  // Each level holds its own index, so the value returned tells which entry was read: asking for
  // 40 gives 29, the last entry.
  for (int n = 0; n < kVoiceSetupEntries; ++n) UserOptions().voice_setup_lvl[n] = n;
  UserOptions().talk_female = 1;
  struct Case {
    int32_t n, level;
  } cases[] = {{-5, 0}, {0, 0}, {7, 7}, {29, 29}, {40, 29}};
  for (const Case& c : cases) EXPECT_EQ(GetVoiceSetupLevel(c.n), c.level) << c.n;
  // Entry 7 still holds 7 here; the switch overrides it when the level is read, and the level
  // itself is not changed.
  UserOptions().talk_female = 0;
  EXPECT_EQ(GetVoiceSetupLevel(7), 0);
}

TEST_F(VolumeTest, OpensAtTheOptionsKeptToTheSliderRange) {
  Reg("MusicVolume", 1500);
  Reg("VoiceVolume", -3);
  Reg("SoundVolume", 420);
  Reg("PlayMusic", 0);
  Load();
  TVolumeModel m = OpenVolumeConfig();
  EXPECT_EQ(m.music, 1000);
  EXPECT_EQ(m.voice, 0);
  EXPECT_EQ(m.sound, 420);
  // The boxes say "off", so they are the inverse of the options: PlayMusic 0 opens checked, and
  // the two with nothing stored open unchecked.
  EXPECT_TRUE(m.music_off);
  EXPECT_FALSE(m.sound_off);
  EXPECT_FALSE(m.male_off);
}

TEST_F(VolumeTest, GenderLabelsFollowAltGenderThenGenderFree) {
  struct Case {
    const char* env;
    bool show_male;
    const char *male, *female;
  } cases[] = {
      {"", true, "男性の音声をＯＦＦ", "女性の音声をＯＦＦ"},
      {"ALTGENDER 主人公の音声をＯＦＦ\n", true, "主人公の音声をＯＦＦ", "音声をＯＦＦ"},
      {"GENDERFREE 1\n", false, "男性の音声をＯＦＦ", "音声をＯＦＦ"},
      {"ALTGENDER 主人公\nGENDERFREE 1\n", true, "主人公", "音声をＯＦＦ"},
  };
  for (const Case& c : cases) {
    // The previous case's env text has to go first, or its ALTGENDER line could still decide the
    // labels of the GENDERFREE case.
    FreeEnvFile();
    Env(c.env);
    TVolumeModel m = OpenVolumeConfig();
    // The ALTGENDER text is used as the male label unchanged, and it keeps the male box visible
    // even with GENDERFREE 1. Either entry switches the female label to the wording without a
    // gender.
    EXPECT_EQ(m.show_male, c.show_male) << c.env;
    // The model holds its labels in CP932, so they are converted before being compared with the
    // UTF-8 literals.
    EXPECT_EQ(Cp932ToUtf8Lossy(m.male_label), c.male) << c.env;
    EXPECT_EQ(Cp932ToUtf8Lossy(m.female_label), c.female) << c.env;
  }
}

TEST_F(VolumeTest, OkStoresTheSevenValuesInOrder) {
  Load();
  TVolumeModel m = OpenVolumeConfig();
  m.music = 300;
  m.voice = 200;
  m.sound = 100;
  m.male_off = true;
  m.sound_off = true;
  const TOptionWrites w = AcceptVolumeConfig(m);
  EXPECT_EQ(Names(w), (std::vector<std::string>{"MusicVolume", "VoiceVolume", "SoundVolume", "TalkMale",
                                                "TalkFemale", "PlayMusic", "PlaySound"}));
  StoreOptionWrites(w);
  EXPECT_EQ(Stored("MusicVolume"), 300);
  // The model's "off" flags are inverted on the way out: male_off true is stored as TalkMale 0,
  // and the untouched female box as 1.
  EXPECT_EQ(Stored("TalkMale"), 0);
  EXPECT_EQ(Stored("TalkFemale"), 1);
  EXPECT_EQ(Stored("PlaySound"), 0);
  EXPECT_EQ(UserOptions().voice_volume, 200);
  EXPECT_EQ(UserOptions().play_sound, 0);
}

TEST_F(VolumeTest, ResetThenCancelLeavesTheSwitchesAtTheirDefaultsInMemoryOnly) {
  // The env defaults are 1 where the stored switches are 0, so a reset changes both boxes and
  // cannot pass by doing nothing.
  Env("ISPLAYMUSIC 1\nISTALKMALE 1\nMUSICVOL 700\n");
  Reg("PlayMusic", 0);
  Reg("TalkMale", 0);
  Load();
  TVolumeModel m = OpenVolumeConfig();
  EXPECT_TRUE(m.music_off);
  ResetVolumeConfig(m);
  EXPECT_FALSE(m.music_off);
  EXPECT_FALSE(m.male_off);
  EXPECT_EQ(m.music, 700);
  // The reset makes the default music volume heard at once, without waiting for OK.
  EXPECT_EQ(Actions(), (std::vector<std::string>{"ApplyMusicMasterVolume 700"}));
  // Cancel: nothing is stored, but the switches stay reset in memory.
  EXPECT_EQ(UserOptions().play_music, 1);
  EXPECT_EQ(UserOptions().talk_male, 1);
  EXPECT_EQ(Stored("PlayMusic"), 0);
  EXPECT_EQ(Stored("TalkMale"), 0);
}

TEST_F(VolumeTest, TheMusicSliderIsHeardAtOnceWithinItsRange) {
  MoveMusicSlider(250);
  MoveMusicSlider(4000);
  EXPECT_EQ(Actions(),
            (std::vector<std::string>{"ApplyMusicMasterVolume 250", "ApplyMusicMasterVolume 1000"}));
}

TEST_F(VolumeTest, AHiddenMaleBoxReadsAsUnchecked) {
  Env("GENDERFREE 1\n");
  Load();
  // Set after Load, so the option is off in memory while GENDERFREE hides the box that would show
  // it.
  UserOptions().talk_male = 0;
  TVolumeModel m = OpenVolumeConfig();
  ASSERT_FALSE(m.show_male);
  AcceptVolumeConfig(m);
  // A hidden box counts as unchecked, and unchecked means voices on, so OK turns the option from 0
  // to 1. AcceptVolumeConfig updates the options itself; no StoreOptionWrites call is needed for
  // that.
  EXPECT_EQ(UserOptions().talk_male, 1);
}

}  // namespace
}  // namespace sorvin::test
