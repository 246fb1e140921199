// The speed dialog and the configuration dialog: per-mille speeds, the boxes each env switch
// shows, the order of the stores and what Cancel still keeps.
#include "dialogs/speed_config.h"

#include "dialogs/config_all.h"
#include "tests/dialogs/dialog_fixture.h"

namespace sorvin::test {
namespace {

using SpeedTest = DialogTest;
using ConfigAllTest = DialogTest;

TEST_F(SpeedTest, OpensAtTheStoredValuesUnscaledAndClampedToTheSlider) {
  Env("EFFECTSPEED 2000\n");
  Reg("MojiSpeed", 9000);
  Reg("AutoSpeed", -1);
  Load();
  TSpeedModel m = OpenSpeedConfig();
  // This dialog shows the speed itself, 2000, where the system page would show 1000 per mille of
  // the same env default.
  EXPECT_EQ(m.effect, 2000);
  // The slider runs from 0 to 5000, so 9000 opens at its top and -1 at its bottom.
  EXPECT_EQ(m.moji, 5000);
  EXPECT_EQ(m.autos, 0);
  EXPECT_FALSE(m.has_ctrl);
}

TEST_F(SpeedTest, TheSkipBoxExistsOnlyWithCtrlKeyDefAndStoresItself) {
  Env("CTRLKEYDEF 1\nEFFECTSPEED 1500\n");
  Load();
  World().fast_flag = 0;
  TSpeedModel m = OpenSpeedConfig();
  ASSERT_TRUE(m.has_ctrl);
  EXPECT_FALSE(m.ctrl_read_only);
  m.effect = 4000;
  ResetSpeedConfig(m);
  // The reset goes back to the env speed, 1500, and also ticks the skip box, which opened clear
  // because fast_flag was 0.
  EXPECT_EQ(m.effect, 1500);
  EXPECT_TRUE(m.ctrl_read_only);
  const TOptionWrites w = AcceptSpeedConfig(m);
  // The skip box has no entry among the writes; its value leaves through the recorded
  // FastModeFlg_AR action instead, so a caller that stores the writes does not store the box.
  EXPECT_EQ(Names(w), (std::vector<std::string>{"EffectSpeed", "MojiSpeed", "AutoSpeed"}));
  EXPECT_EQ(Actions(), (std::vector<std::string>{"FastModeFlg_AR=1"}));
  StoreOptionWrites(w);
  EXPECT_EQ(Stored("EffectSpeed"), 1500);
  EXPECT_EQ(UserOptions().effect_speed, 1500);
}

TEST_F(SpeedTest, PerMilleConversionSurvivesZeroDefaultsAndLargeValues) {
  struct Case {
    int32_t value, env_default, position;
  } cases[] = {
      {1000, 2000, 500},
      {1000, 1000, 1000},
      {123, 0, 1000},
      {5, -7, 1000},
      {2000000000, 1000, 5000},
      {-50, 1000, 0},
      {2000000000, 2000000000, 1000},
  };
  // The position is value * 1000 / default, kept to 0..5000: 1000 against 2000 gives 500. A zero
  // or negative default cannot be divided by in a useful way and gives 1000. With 2000000000 the
  // product is 2000000000000, so it needs more than 32 bits before the division.
  for (const Case& c : cases)
    EXPECT_EQ(SpeedToPerMille(c.value, c.env_default), c.position) << c.value << " / " << c.env_default;
  EXPECT_EQ(PerMilleToSpeed(500, 2000), 1000);
  // Going back, 5000 * 2000000000 / 1000 is 10000000000, past the 32-bit range, so the result
  // stops at INT32_MAX instead of wrapping.
  EXPECT_EQ(PerMilleToSpeed(5000, 2000000000), INT32_MAX);
}

TEST_F(SpeedTest, TheSystemPageShowsPerMilleAndAnUnmovedSliderKeepsItsValue) {
  Env("EFFECTSPEED 2000\nMOJISPEED 0\nAUTOSPEED 3000\n");
  Reg("EffectSpeed", 1000);
  Reg("MojiSpeed", 77);
  Reg("AutoSpeed", 1001);
  Load();
  TSystemPageModel m = OpenSystemPage();
  EXPECT_EQ(m.speeds.effect, 500);
  EXPECT_EQ(m.speeds.moji, 1000);
  // 1001 * 1000 / 3000 is 333.67, cut to 333.
  EXPECT_EQ(m.speeds.autos, 333);
  // Converting the positions back would lose the values: 333 of 3000 is 999, not 1001, and any
  // share of the zero default is 0, not 77. A slider that still stands where it opened must
  // therefore leave its option alone.
  AcceptSystemPage(m);
  EXPECT_EQ(UserOptions().effect_speed, 1000);
  EXPECT_EQ(UserOptions().moji_speed, 77);
  EXPECT_EQ(UserOptions().auto_speed, 1001);
  m.speeds.effect = 750;
  AcceptSystemPage(m);
  // A moved slider is converted: 750 * 2000 / 1000 = 1500. The two others are still unmoved in the
  // same model.
  EXPECT_EQ(UserOptions().effect_speed, 1500);
}

TEST_F(SpeedTest, QuickBoxesFollowQuickloadFailsafe) {
  struct Case {
    const char* env;
    bool shown;
    std::vector<std::string> writes;
  } cases[] = {
      {"", false, {"KEEPFASTSKIP"}},
      {"QUICKLOAD_FAILSAFE 1\n", true, {"KEEPFASTSKIP", "QuickloadFailsafe", "QuicksaveFailsafe"}},
  };
  for (const Case& c : cases) {
    FreeEnvFile();
    Env(c.env);
    Load();
    TSystemPageModel m = OpenSystemPage();
    EXPECT_EQ(m.has_quick, c.shown) << c.env;
    // The speeds are missing from these lists on purpose of the order: AcceptSystemPage puts them
    // in the options, and the whole configuration dialog writes them after the sound values. Boxes
    // that are not shown are not written either.
    EXPECT_EQ(Names(AcceptSystemPage(m)), c.writes) << c.env;
  }
}

TEST_F(SpeedTest, SystemPageResetGoesToOneThousandAndTheEnvConfirmations) {
  Env("QUICKLOAD_FAILSAFE 1\nQUICKSAVE_FAILSAFE 1\n");
  Reg("KEEPFASTSKIP", 1);
  Reg("QuickloadFailsafe", 0);
  Load();
  TSystemPageModel m = OpenSystemPage();
  EXPECT_TRUE(m.keep_fast_skip);
  // The stored 0 wins over the env's 1 for quickload, while quicksave has nothing stored and opens
  // at the env value.
  EXPECT_FALSE(m.quickload);
  EXPECT_TRUE(m.quicksave);
  m.speeds.effect = 10;
  m.keep_fast_skip = false;
  ResetSystemPage(m);
  // The slider is in per mille here, so 1000 means exactly the env default whatever that default
  // is.
  EXPECT_EQ(m.speeds.effect, 1000);
  EXPECT_TRUE(m.keep_fast_skip);
  // The reset takes the env's 1 and passes over the stored 0 that the box opened with.
  EXPECT_TRUE(m.quickload);
}

TEST_F(ConfigAllTest, OkStoresEveryPageThenTheSoundValuesThenTheSpeeds) {
  Load();
  TConfigAllModel m = OpenConfigAll();
  m.page = kSoundPage;
  m.sound.volumes.music = 321;
  m.system.speeds.effect = 2000;
  m.font.bold = true;
  const TOptionWrites w = AcceptConfigAll(m);
  // The order is screen, system page, font, the tab, the seven volume dialog values, the four
  // further sound values and last the speeds. Callers and stores that depend on the sequence break
  // if a page is moved.
  EXPECT_EQ(Names(w),
            (std::vector<std::string>{
                "SaveScreenpos", "KEEPFASTSKIP",    "FontAnti",          "FontShadow",  "Fuchidori",
                "FontBold",      "CONFIG_LASTPAGE", "MusicVolume",       "VoiceVolume", "SoundVolume",
                "TalkMale",      "TalkFemale",      "PlayMusic",         "PlaySound",   "VoiceContinue",
                "VoicePanning",  "VoiceMusicdown",  "VoiceMusicdownVol", "EffectSpeed", "MojiSpeed",
                "AutoSpeed"}));
  // The window and sound actions run on OK even though none of those settings was changed.
  EXPECT_EQ(Actions(),
            (std::vector<std::string>{"SetTopMost 0", "SwitchScreenMode 0", "ApplySoundSwitches"}));
  // No StoreOptionWrites call comes before this, so AcceptConfigAll has stored the values itself;
  // the list it returns is a record of what was written.
  EXPECT_EQ(Stored("MusicVolume"), 321);
  EXPECT_EQ(Stored("EffectSpeed"), 2000);
  EXPECT_EQ(Stored("FontBold"), 1);
  EXPECT_EQ(Stored("CONFIG_LASTPAGE"), kSoundPage);
}

TEST_F(ConfigAllTest, CancelKeepsOnlyTheTabShown) {
  Reg("CONFIG_LASTPAGE", 3);
  Load();
  TConfigAllModel m = OpenConfigAll();
  EXPECT_EQ(m.page, kFontPage);
  m.page = kScreenPage;
  m.sound.volumes.music = 1;
  m.font.bold = true;
  // The edits to the volume and the bold box are dropped with the model, while the tab is written
  // as if OK had been pressed.
  EXPECT_EQ(Names(CancelConfigAll(m)), (std::vector<std::string>{"CONFIG_LASTPAGE"}));
  EXPECT_EQ(Stored("CONFIG_LASTPAGE"), kScreenPage);
  // Nothing was registered or written under these two names, and -99999 is what Stored gives in
  // that case.
  EXPECT_EQ(Stored("MusicVolume"), -99999);
  EXPECT_EQ(Stored("FontBold"), -99999);
  EXPECT_TRUE(Actions().empty());
}

TEST_F(ConfigAllTest, ARememberedTabOutOfRangeOpensTheNearestOne) {
  Reg("CONFIG_LASTPAGE", 9);
  EXPECT_EQ(OpenConfigAll().page, kFontPage);
  // The second value takes effect without a Load in between, so the tab is read from the store
  // when the dialog opens.
  Reg("CONFIG_LASTPAGE", -2);
  EXPECT_EQ(OpenConfigAll().page, kSystemPage);
}

TEST_F(ConfigAllTest, SoundResetTurnsVoiceStopOffWhateverTheEnvSays) {
  Env("ISVOICECONTINUE 0\nISVOICEPANNING 1\n");
  Load();
  TConfigAllModel m = OpenConfigAll();
  // The box is the inverse of the option: ISVOICECONTINUE 0 opens it checked.
  EXPECT_TRUE(m.sound.stop_voice);
  m.page = kSoundPage;
  m.font.bold = true;
  ResetConfigPage(m);
  // Panning goes back to its env value, but this box is cleared although the env asks for it
  // checked. The option in memory follows at once, before OK.
  EXPECT_FALSE(m.sound.stop_voice);
  EXPECT_TRUE(m.sound.panning);
  EXPECT_EQ(m.sound.musicdown_vol, 500);
  EXPECT_EQ(UserOptions().voice_continue, 1);
  EXPECT_TRUE(m.font.bold);  // only the page shown is reset
}

TEST_F(ConfigAllTest, TheFullScreenRadioWithTheModeUnchangedOnlySwitches) {
  Load();
  TConfigAllModel m = OpenConfigAll();
  EXPECT_FALSE(m.screen.full_screen);
  m.screen.full_screen = true;
  AcceptConfigAll(m);
  EXPECT_EQ(Actions(),
            (std::vector<std::string>{"SetTopMost 0", "SwitchScreenMode 1", "ApplySoundSwitches"}));
  // Neither mode name is written, so the radio alone leads to SwitchScreenMode 1 and no mode
  // choice is stored.
  EXPECT_EQ(Stored("FullScWide5"), -99999);
  EXPECT_EQ(Stored("RegWidth3"), -99999);
}

TEST_F(ConfigAllTest, ScreenResetPicksTheWideEntryAndTheCurrentMode) {
  World().desktop_w = 1920;
  World().desktop_h = 1080;
  // The radio opens from the screen state held in World, and the reset below returns to that same
  // state.
  World().full_screen = 1;
  Reg("FullScWide5", 2);
  Load();
  TConfigAllModel m = OpenConfigAll();
  EXPECT_TRUE(m.screen.full_screen);
  m.page = kScreenPage;
  // The four screen settings are moved away from what the reset should give, so that each
  // expectation below needs a real change.
  m.screen.modes.selected = 0;
  m.screen.full_screen = false;
  m.screen.top_most = true;
  m.screen.save_position = false;
  ResetConfigPage(m);
  // The selection returns to 2, the value stored under FullScWide5, for this 1920 by 1080 desktop.
  EXPECT_EQ(m.screen.modes.selected, 2);
  EXPECT_TRUE(m.screen.full_screen);
  EXPECT_FALSE(m.screen.top_most);
  EXPECT_TRUE(m.screen.save_position);
}

}  // namespace
}  // namespace sorvin::test
