// The about, user-support and screen-option boxes: texts from the env, the counters, the
// development settings, the link and the full-screen mode list.
#include "dialogs/info_boxes.h"

#include "tests/dialogs/dialog_fixture.h"

namespace sorvin::test {
namespace {

using AboutTest = DialogTest;
using ModeListTest = DialogTest;

// Converts the CP932 labels so that lists can be compared with UTF-8 literals.
std::vector<std::string> Labels(const TModeList& l) {
  std::vector<std::string> out;
  for (const std::string& s : l.labels) out.push_back(Cp932ToUtf8Lossy(s));
  return out;
}

TEST_F(AboutTest, TheTextComesFromTheEnvOrItsDefaults) {
  EXPECT_EQ(Cp932ToUtf8Lossy(OpenAbout(false).text),
            "\nＳＯＲＶＩＮ　スクリプトエンジン\nVersion 1.00\n\nCopyright (C) SORVIN engine developers");
  Env("APPNAME 星の物語\nVERSION 1.2\nCOPYRIGHT (C)|2024\n");
  EXPECT_EQ(Cp932ToUtf8Lossy(OpenAbout(false).text), "\n星の物語\n1.2\n\n(C) 2024");
}

// Passing true stands for the held key. The engine's own name then shows even though APPNAME is
// set.
TEST_F(AboutTest, CtrlShowsTheEngineLinesAndCounters) {
  Env("APPNAME 星の物語\n");
  const std::string text = Cp932ToUtf8Lossy(OpenAbout(true).text);
  EXPECT_EQ(text.find("星の物語"), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // of the text.
  EXPECT_EQ(text.rfind("\nＳＯＲＶＩＮ　スクリプトエンジン\nVersion 1.00\n", 0), 0u);
  // The expected text stops before the cache capacity, so the test does not depend on that number.
  EXPECT_NE(text.find("SPR(0) PAGE(0) EXTPAGE(0) CACHE(0M/"), std::string::npos);
  EXPECT_NE(text.find("\nThread(0)"), std::string::npos);
}

TEST_F(AboutTest, AnEmptyUrlGivesNoLinkAndOpensNothing) {
  // The captureless opener can reach this list because it is static, and being static it has to be
  // cleared first.
  static std::vector<std::string> opened;
  opened.clear();
  SetAddressOpener([](std::string_view a) {
    opened.emplace_back(a);
    return true;
  });
  EXPECT_EQ(OpenAbout(false).url, "");
  EXPECT_FALSE(OpenDialogAddress(""));
  // The address must arrive unchanged, with its query and semicolon, as one string.
  Env("URL https://example.org/a?b=1;rm\n");
  EXPECT_EQ(OpenAbout(false).url, "https://example.org/a?b=1;rm");
  EXPECT_TRUE(OpenDialogAddress(OpenAbout(false).url));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a?b=1;rm"}));
  SetAddressOpener(nullptr);
}

// The model is filled from the startup values and the links, edited, then accepted. AcceptAbout
// returns the writes, and they reach the settings store when StoreOptionWrites is called.
TEST_F(AboutTest, DevelopmentOkWritesTheEightValuesInOrder) {
  World().product = false;
  World().watch_list = "@flag_a";
  World().editor = "vi +%line% %fn%";
  TStartupValues v;
  v.reprot_no_pic = 1;
  v.fast_voice_play = 1;
  SetStartupValues(v);
  TAboutModel m = OpenAbout(false);
  ASSERT_TRUE(m.development);
  EXPECT_TRUE(m.checks[kReprotNoPic]);
  EXPECT_TRUE(m.checks[kFastVoicePlay]);
  EXPECT_EQ(m.watch_list, "@flag_a");
  m.checks[kReprotNoVoice] = true;
  m.checks[kLogNoPic] = false;
  // The 300 characters are cut to 259, both in the store and in the editor handed to the link.
  m.editor = std::string(300, 'e');
  const TOptionWrites w = AcceptAbout(m);
  EXPECT_EQ(Names(w),
            (std::vector<std::string>{"ReprotNoVoice", "ReprotNoPic", "AutoOpenErrorLine", "FastVoicePlay",
                                      "LogNoVoice", "LogNoPic", "WatchList", "Editor"}));
  StoreOptionWrites(w);
  EXPECT_EQ(Stored("ReprotNoVoice"), 1);
  EXPECT_EQ(Stored("LogNoPic"), 0);
  EXPECT_EQ(StoredText("WatchList"), "@flag_a");
  EXPECT_EQ(StoredText("Editor").size(), 259u);
  EXPECT_EQ(World().editor.size(), 259u);
  EXPECT_EQ(GetReprotNoVoice(), 1);
  EXPECT_EQ(GetLogNoPic(), 0);
}

// The fake world starts in product mode, so the model has no development part, and accepting it
// must leave the watch list alone.
TEST_F(AboutTest, ProductOkWritesNothing) {
  World().watch_list = "@keep";
  TAboutModel m = OpenAbout(false);
  EXPECT_FALSE(m.development);
  EXPECT_TRUE(AcceptAbout(m).empty());
  EXPECT_EQ(World().watch_list, "@keep");
  EXPECT_EQ(GetLogNoVoice(), 1);
}

TEST_F(AboutTest, SupportTextTurnsEachMarkIntoALineByCharacter) {
  // "ソ" is 83 5C and "―" 81 5C: no byte pair across them may count as the mark (81 A5).
  Env("SUPPORTURL https://example.org/support\nSUPPORTSTR 前半▼後半▼ソ―\n");
  const TUserSupportModel m = OpenUserSupport();
  EXPECT_EQ(m.url, "https://example.org/support");
  EXPECT_EQ(Cp932ToUtf8Lossy(m.text), "前半\n後半\nソ―");
  // The first env is freed before the second is loaded, so the old SUPPORTSTR cannot be what is
  // read.
  FreeEnvFile();
  // A plain byte search would find 81 A5 at the second byte. Stepping by character takes 83 81
  // together, then A5 as a single byte, and finds no mark.
  const std::string straddle = "SUPPORTSTR \x83\x81\xA5\x41\n";  // "メ" then "･A": no mark
  LoadEnvFromBytes(straddle);
  EXPECT_EQ(OpenUserSupport().text, "\x83\x81\xA5\x41");
}

// The 8-bit mode is left out, and so is 320x200, which is smaller than the 800x600 client. A
// frequency of 0 drops the Hz part of the label.
TEST_F(ModeListTest, AWideScreenWithDetectionGetsThreeStandardEntries) {
  World().desktop_w = 1920;
  World().desktop_h = 1080;
  World().modes = {{60, 32, 0, 1920, 1080},
                   {60, 32, 0, 1280, 720},
                   {0, 32, 0, 800, 600},
                   {60, 8, 0, 1024, 768},
                   {60, 32, 0, 320, 200}};
  Env("CLIENT_WIDTH 800\nCLIENT_HEIGHT 600\n");
  const TModeList l = BuildModeList(World().modes);
  EXPECT_EQ(Labels(l),
            (std::vector<std::string>{"標準(4:3優先)", "標準(16:10優先)", "標準(16:9優先)",
                                      "1920x1080 32Bit 60Hz", "1280x720 32Bit 60Hz", "800x600 32Bit"}));
  EXPECT_EQ(l.choices[1], (TDisplayModeChoice{0, 0, 1, 0, 0}));
  // Index 4 is the second mode behind three standard entries. Its wide class was 0 on input and is
  // worked out from the size: 1 for 1280x720, but 0 for 800x600.
  EXPECT_EQ(l.choices[4], (TDisplayModeChoice{60, 32, 1, 1280, 720}));
  EXPECT_EQ(l.choices[5].wide_class, 0);
  EXPECT_EQ(l.selected, 0);
}

// With detection off there is one standard entry, and a mode must match the client size exactly,
// so 1024x768 is dropped although it is larger. Of the four depths, 8 bits falls below the limit
// of 15.
TEST_F(ModeListTest, WithoutDetectionOnlyTheClientSizeOfFifteenBitsOrMore) {
  Env("DETECTWIDEMONITOR 0\nCLIENT_WIDTH 800\nCLIENT_HEIGHT 600\n");
  World().modes = {{60, 32, 0, 800, 600},
                   {60, 16, 0, 800, 600},
                   {60, 15, 0, 800, 600},
                   {60, 8, 0, 800, 600},
                   {60, 32, 0, 1024, 768}};
  EXPECT_EQ(
      Labels(BuildModeList(World().modes)),
      (std::vector<std::string>{"標準", "800x600 32Bit 60Hz", "800x600 16Bit 60Hz", "800x600 15Bit 60Hz"}));
}

// The current mode is known by size, frequency and depth together. All 300 modes share the size
// and depth, and only number 5 runs at 75, so it is found at index 6, behind the one standard
// entry. That entry counts towards the 256 too.
TEST_F(ModeListTest, TheCurrentEntryIsSelectedAndTheListEndsAt256) {
  Reg("RegWidth3", 1024);
  Reg("RegHeight3", 768);
  SetFullScFreq(75);
  SetFullScBits(32);
  std::vector<TDisplayModeChoice> modes;
  for (int i = 0; i < 300; ++i) modes.push_back({i == 5 ? 75 : 100 + i, 32, 0, 1024, 768});
  const TModeList l = BuildModeList(modes);
  EXPECT_EQ(l.choices.size(), kMaxDisplayModeChoices);
  EXPECT_EQ(l.labels.size(), kMaxDisplayModeChoices);
  EXPECT_EQ(l.selected, 6);
  World().modes = modes;
  EXPECT_EQ(QueryDisplayModeChoices().size(), kMaxDisplayModeChoices);
}

// Top-most is applied even when the mode stays the same. The missing-value default for FullScWide5
// shows that no screen setting was stored.
TEST_F(ModeListTest, OkWithTheCurrentEntryChangesNothing) {
  World().modes = {{60, 32, 0, 1024, 768}};
  TScreenOptionModel m = OpenScreenOption();
  ASSERT_EQ(m.modes.selected, 0);
  m.top_most = true;
  AcceptScreenOption(m);
  EXPECT_EQ(Actions(), (std::vector<std::string>{"SetTopMost 1"}));
  EXPECT_EQ(Stored("FullScWide5"), -99999);
}

// The recorder compares the steps in order, so moving one breaks this test. The full-screen size
// and format come from the chosen mode, while SetScreenSize gets the client size from the env.
// With product mode off its third argument is true, recorded as "dev".
TEST_F(ModeListTest, AChangedEntryRunsTheWholeSequence) {
  World().product = false;
  Env("CLIENT_WIDTH 800\nCLIENT_HEIGHT 600\n");
  World().modes = {{60, 32, 0, 1280, 720}};
  TScreenOptionModel m = OpenScreenOption();
  // Entry 0 is the standard one, so 1 is the 1280x720 mode.
  m.modes.selected = 1;
  AcceptScreenOption(m);
  EXPECT_EQ(Actions(),
            (std::vector<std::string>{"SetTopMost 0", "SwitchScreenMode 0", "SetFullScreenWideClass 1",
                                      "SetFullScreenSize 1280x720", "SetScreenSize 800x600 dev",
                                      "SetFullScreenFormat 60 32", "FitWindowToWorkArea"}));
  // The choice is stored as well as applied, which lets a later mode list find it as the current
  // entry.
  EXPECT_EQ(Stored("FullScWide5"), 1);
  EXPECT_EQ(Stored("RegWidth3"), 1280);
  EXPECT_EQ(Stored("RegHeight3"), 720);
  EXPECT_EQ(GetFullScFreq(), 60);
  EXPECT_EQ(GetFullScBits(), 32);
}

}  // namespace
}  // namespace sorvin::test
