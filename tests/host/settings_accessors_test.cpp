/*
 * Checks how settings are worked out from the env text, the registry and built-in defaults. Some
 * getters keep their first result for the run, while others read the registry on every call, so
 * tests load the env before the first getter and reset the caches when a new text must count.
 * SettingsLinks connects the settings to the menu, the desktop size, the fast mode flag and the
 * product mode; the fixture fills it with lambdas over globals. LoadUserOptions gathers the user's
 * options into one structure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/env_file.h"
#include "host/registry.h"
#include "host/settings_env.h"
#include "host/settings_links.h"
#include "host/settings_options.h"
#include "host/settings_registry.h"
#include "platform/settings_store.h"
#include "platform/text_encoding.h"
#include "tests/support/temp_folder.h"

namespace sorvin {
namespace {

// Globals, because the link lambdas capture nothing. SetUp clears just g_greyed; a test that
// depends on the other two sets them itself.
std::vector<int32_t> g_greyed;
int32_t g_fast_flag = 0;
bool g_product = true;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSettingsRootForTesting(dir_.path());
    FreeEnvFile();
    ResetSettingsCachesForTesting();
    ResetSettingsOptionsForTesting();
    g_greyed.clear();
    SettingsLinks links;
    // Records greying alone; a call that enables an item leaves no trace.
    links.enable_menu_item = [](int32_t id, bool on) {
      if (!on) g_greyed.push_back(id);
    };
    links.desktop_size = [](int32_t* w, int32_t* h) {
      *w = 1920;
      *h = 1080;
      return true;
    };
    links.get_fast_mode_flag = [] { return g_fast_flag; };
    links.set_fast_mode_flag = [](int32_t v) { g_fast_flag = v; };
    links.is_product_mode = [] { return g_product; };
    SetSettingsLinks(links);
  }
  void TearDown() override {
    FreeEnvFile();
    ResetSettingsCachesForTesting();
    ResetSettingsOptionsForTesting();
    SetSettingsLinks({});
    SetSettingsRootForTesting({});
  }
  void Env(const std::string& text) { LoadEnvFromBytes(text); }
  // Writes under the names that GetRegGlobalSetting and GetRegLocalSetting give by default, so the
  // getters find the value as long as the env names no others.
  void Reg(const char* name, int32_t v) {
    ASSERT_EQ(WriteRegInt("SORVIN_SYSTEM", "SORVIN_RUNTIME", name, v), 0);
  }
  test::TempFolder dir_;
};

// No env is loaded, so these are the built-in values. A missing ALTGENDER is a null pointer, not
// an empty text.
TEST_F(SettingsTest, EnvAccessorsGiveTheirDefaults) {
  struct Case {
    int32_t (*get)();
    int32_t expected;
  } cases[] = {
      {GetClientWidthSetting, 640},     {GetClientHeightSetting, 480},    {GetSpaceIndentSetting, 1},
      {GetIndentOffsetSetting, 0},      {GetNamePopupSetting, 1},         {GetEffectSpeedDefault, 1000},
      {GetMusicVolDefault, 650},        {GetVoiceVolDefault, 1000},       {GetSoundVolDefault, 650},
      {GetTalkMaleDefault, 1},          {GetPlaySoundDefault, 1},         {GetDetectWideMonitorSetting, 1},
      {GetQuickloadFailsafeDefault, 2}, {GetQuicksaveFailsafeDefault, 0}, {GetCtrlKeyDefSetting, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.get(), c.expected);
  EXPECT_STREQ(GetRegGlobalSetting(), "SORVIN_SYSTEM");
  EXPECT_STREQ(GetRegLocalSetting(), "SORVIN_RUNTIME");
  EXPECT_STREQ(GetTitleBarSetting(), Jp("ＳＯＲＶＩＮ　スクリプトエンジン"));
  EXPECT_EQ(GetAltGenderSetting(), nullptr);
}

// The caches are deliberately not reset between the two env texts. A "-" for ALTGENDER means no
// value, and that absence is kept as well, so the later "boy" has no effect.
TEST_F(SettingsTest, CachedValuesStayButAClientSizeOfZeroIsReadAgain) {
  Env("CLIENT_WIDTH 0\nSPACEINDENT 0\nINDENTOFFSET -999\nALTGENDER -\n");
  EXPECT_EQ(GetClientWidthSetting(), 0);
  EXPECT_EQ(GetSpaceIndentSetting(), 0);
  EXPECT_EQ(GetAltGenderSetting(), nullptr);
  FreeEnvFile();
  Env("CLIENT_WIDTH 800\nSPACEINDENT 5\nALTGENDER boy\n");
  EXPECT_EQ(GetClientWidthSetting(), 800);  // 0 was the mark: read again
  EXPECT_EQ(GetSpaceIndentSetting(), 0);    // kept for the run
  EXPECT_EQ(GetAltGenderSetting(), nullptr);
}

// 126 + 2 = 128 bytes do not fit, and the double-byte character is dropped whole.
TEST_F(SettingsTest, TextSettingsAreCutAtACharacterBoundary) {
  std::string title(126, 'a');
  title += Jp("ア");  // a double-byte character across byte 127
  Env("TITLEBAR " + title + "\nALTGENDER girl\n");
  EXPECT_EQ(std::string(GetTitleBarSetting()), std::string(126, 'a'));
  EXPECT_STREQ(GetAltGenderSetting(), "girl");
}

// CLIENT_WIDTH and CLIENT_HEIGHT are the lower bounds: 800 is raised to 1024 and 10 to 768. The
// upper bounds are 1920 and 1200. A stored width of 0 passes through unchanged and is not raised.
TEST_F(SettingsTest, ChosenWindowSizeIsRaisedAndCapped) {
  Env("CLIENT_WIDTH 1024\nCLIENT_HEIGHT 768\n");
  struct Case {
    int32_t stored, width;
  } widths[] = {{800, 1024}, {2500, 1920}, {0, 0}, {1280, 1280}};
  for (const Case& c : widths) {
    Reg("RegWidth3", c.stored);
    EXPECT_EQ(GetRegWidth3Setting(), c.width) << c.stored;
  }
  Reg("RegHeight3", 5000);
  EXPECT_EQ(GetRegHeight3Setting(), 1200);
  Reg("RegHeight3", 10);
  EXPECT_EQ(GetRegHeight3Setting(), 768);
}

// The ratio decides: 1.25 and 1.33 give class 0, 1.6 gives 1, and 1.78 gives 2, with 1366x768
// close enough to count. A size of 0x0 gives 0 instead of dividing by zero. The monitor class
// comes from the 1920x1080 of the desktop_size link.
TEST_F(SettingsTest, AspectClasses) {
  struct Case {
    int32_t w, h, cls;
  } cases[] = {{1280, 1024, 0}, {1024, 768, 0}, {1440, 900, 1}, {1920, 1080, 2}, {1366, 768, 2}, {0, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(AspectClassOf(c.w, c.h), c.cls) << c.w << "x" << c.h;
  EXPECT_EQ(GetMonitorAspectClass(), 2);
  EXPECT_EQ(GetFullScWide5Setting(), 0);  // DEFAULTISWIDE 0
  ResetSettingsCachesForTesting();
  Env("DEFAULTISWIDE 1\n");
  // With DEFAULTISWIDE 1 the monitor's class is the default, here 2; a stored FullScWide5 then
  // wins over it.
  EXPECT_EQ(GetFullScWide5Setting(), 2);
  Reg("FullScWide5", 1);
  EXPECT_EQ(GetFullScWide5Setting(), 1);
}

TEST_F(SettingsTest, LoadSaveDisableGreysTheMenuOnceAndOnlyForOne) {
  Env("LOADSAVEDISABLE 2\n");
  EXPECT_EQ(GetLoadSaveDisableSetting(), 2);
  EXPECT_TRUE(g_greyed.empty());
  FreeEnvFile();
  // Without this the 2 kept from the first read would be returned again.
  ResetSettingsCachesForTesting();
  Env("LOADSAVEDISABLE 1\n");
  EXPECT_EQ(GetLoadSaveDisableSetting(), 1);
  EXPECT_EQ(GetLoadSaveDisableSetting(), 1);
  // Exactly four ids after two calls: the first read greys the items and the second adds nothing.
  EXPECT_EQ(g_greyed, (std::vector<int32_t>{40009, 40010, 40011, 40012}));
}

// Values written between two calls show up without a cache reset.
TEST_F(SettingsTest, RegistrySettingsAreReadOnEveryCall) {
  EXPECT_EQ(GetFontShadowSetting(), 1);
  EXPECT_EQ(GetFontBoldSetting(), 0);
  EXPECT_EQ(GetSaveScreenposSetting(), 1);
  EXPECT_EQ(GetQuickloadFailsafe(), 2);
  Reg("FontBold", 1);
  Reg("QuickloadFailsafe", 0);
  EXPECT_EQ(GetFontBoldSetting(), 1);
  EXPECT_EQ(GetQuickloadFailsafe(), 0);
}

TEST_F(SettingsTest, LoadUserOptionsUsesEnvDefaultsAndStoredValuesWin) {
  Env("MOJISPEED 700\nMUSICVOL 300\nISTALKFEMALE 0\n");
  g_fast_flag = 1;
  LoadUserOptions();
  // A reference to the live options, so the second LoadUserOptions is seen through o as well.
  const TUserOptions& o = UserOptions();
  EXPECT_EQ(o.moji_speed, 700);
  EXPECT_EQ(o.music_volume, 300);
  EXPECT_EQ(o.talk_female, 0);
  EXPECT_EQ(o.voice_musicdown_vol, 500);
  EXPECT_EQ(o.voice_setup_lvl[29], 1000);
  // With nothing stored, loading leaves the flag at 1 and writes no value; -5 shows that the name
  // is still missing. Once a 0 is stored, the second load passes it to set_fast_mode_flag.
  EXPECT_EQ(ReadEngineRegInt("FastModeFlg_AR", -5), -5);  // the link writes it, not this layer
  EXPECT_EQ(g_fast_flag, 1);

  Reg("MojiSpeed", 2000);  // no range limit
  Reg("MusicVolume", 0);
  // The number in the name is the index: VoiceSetupLvl7 fills voice_setup_lvl[7], while levels
  // that are not stored get 1000.
  Reg("VoiceSetupLvl7", 0);
  Reg("FastModeFlg_AR", 0);
  LoadUserOptions();
  EXPECT_EQ(o.moji_speed, 2000);
  EXPECT_EQ(o.voice_setup_lvl[7], 0);
  EXPECT_EQ(g_fast_flag, 0);
  EXPECT_EQ(IsMusicOn(), 0);  // a volume of 0 silences whatever PlayMusic holds
  EXPECT_EQ(o.play_music, 1);
}

TEST_F(SettingsTest, FastVoicePlayIsOffInProductMode) {
  TStartupValues v;
  v.fast_voice_play = 1;
  SetStartupValues(v);
  g_product = true;
  EXPECT_EQ(GetFastVoicePlay(), 0);
  g_product = false;
  EXPECT_EQ(GetFastVoicePlay(), 1);
  // SetUp does not restore g_product, so the test puts it back for those that follow.
  g_product = true;
}

// The result counts the terminator: "title" gives 5 + 1 = 6. With room for 259 bytes, 258 + 2 =
// 260 is too long, so 258 remain and the result is 259. A dropped file name has the same limit,
// and 400 single bytes are cut to 259.
TEST_F(SettingsTest, ParkedNamesAreCutAt259Bytes) {
  EXPECT_EQ(SetNextStartScript("title"), 6);
  EXPECT_EQ(GetNextStartScript(), "title");
  std::string longer(258, 'x');
  longer += Jp("ア");
  EXPECT_EQ(SetNextStartScript(longer), 259);  // the character would split: cut before it
  EXPECT_EQ(GetNextStartScript(), std::string(258, 'x'));
  SetDroppedFile(std::string(400, 'y'));
  EXPECT_EQ(GetDroppedFile().size(), 259u);
  ClearDroppedFile();
  EXPECT_TRUE(GetDroppedFile().empty());
}

}  // namespace
}  // namespace sorvin
