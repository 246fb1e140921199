// The command hook: every menu command's effect, the function keys per edition, the close
// request's two paths, dropped script sources and the compiler's and debugger's messages.
#include <gtest/gtest.h>

#include "host/menu_ids.h"
#include "tests/host/menu_fixture.h"

namespace sorvin {
namespace {

using Requests = std::vector<int32_t>;
using Calls = std::vector<std::string>;

// Counts from 1 like the key caps: F(4) is kF1 + 3.
constexpr uint32_t F(int n) { return vk::kF1 + static_cast<uint32_t>(n - 1); }

class CommandTest : public test::MenuFixture {
 protected:
  // Called once on each fresh fixture, with the settings text to test under. The hook also goes
  // into the main window's table, because some tests send through MainWndProc instead of calling
  // it directly.
  void Begin(const std::string& env) {
    Start(env);
    TrimMenu();
    SetMainWindow(&window_);
    AddWindowHook(CommandHook);
  }
  int32_t Command(uint32_t id) { return Hook(msg::kCommand, id); }
  // Forgets only the recorded requests and calls; settings, menu, queue and shown boxes stay as
  // they are.
  void Clear() {
    host_.requests.clear();
    host_.calls.clear();
  }
};

TEST_F(CommandTest, EachCommandPostsItsRequestOrDoesItsAction) {
  struct Case {
    uint32_t id;
    Requests requests;
    Calls calls;
  };
  const Case cases[] = {
      {40009, {3}, {}},
      {40010, {1}, {}},
      {40011, {4}, {}},
      {40012, {2}, {}},
      {40045, {6}, {}},
      {40046, {5}, {}},
      {40047, {97}, {}},
      {40048, {96}, {}},
      {40042, {98}, {}},
      {40030, {}, {}},
      {40013, {}, {"skip 2"}},
      {40014, {}, {"skip 3"}},
      {40008, {}, {"skip 4"}},
      {40007, {}, {"capture"}},
      {40017, {}, {"title"}},
      {40037, {}, {"log"}},
      {40004, {}, {"about"}},
      {40005, {}, {"speed"}},
      {40006, {}, {"volume"}},
      {40035, {}, {"font"}},
      {40038, {}, {"voice"}},
      {40041, {}, {"support"}},
      {40034, {}, {"screen option", "topmost"}},
  };
  // With empty settings 40030 does nothing at all; it needs NOCONFIG, which has its own test.
  Begin("");
  for (const Case& c : cases) {
    Clear();
    SetHookResult(0);
    // The hook acts on these commands without claiming them, whereas the exit command is claimed
    // and gives 1.
    EXPECT_EQ(Command(c.id), 0) << c.id;
    EXPECT_EQ(host_.requests, c.requests) << c.id;
    EXPECT_EQ(host_.calls, c.calls) << c.id;
  }
}

TEST_F(CommandTest, RequestsNeedTheScriptsAgreementAndLoadWaitsForItself) {
  Begin("");
  host_.accept = false;
  Command(40009);
  EXPECT_TRUE(host_.requests.empty()) << "refused requests are lost without a message";
  host_.accept = true;
  // 1 is the number of the load request itself, so 40010 is held back. With another request, 3, in
  // progress it goes through.
  host_.in_progress = 1;
  Command(40010);
  EXPECT_TRUE(host_.requests.empty()) << "no second load menu over the first";
  host_.in_progress = 3;
  Command(40010);
  EXPECT_EQ(host_.requests, Requests{1});
}

TEST_F(CommandTest, ConfigurationNeedsNoConfig) {
  Begin("NOCONFIG 1\n");
  Command(40030);
  Hook(msg::kKeyDown, F(9));
  // The menu item and F9 each post the same request.
  EXPECT_EQ(host_.requests, (Requests{99, 99}));
}

TEST_F(CommandTest, RegistryTogglesFlipTheirValueAndCheckMark) {
  Begin("WIDEMODEMENU 1\n");
  // The value is set after Begin has already trimmed the menu, so the menu is selected and trimmed
  // again with it in place.
  Reg("MovieDisableMenu", 1);
  SelectMenuResource("SORVIN_MAIN");
  TrimMenu();
  Command(40049);
  EXPECT_EQ(RegValue("WideMode"), 1);
  EXPECT_TRUE(Checked(40049));
  EXPECT_EQ(host_.requests, Requests{94});
  Command(40049);
  EXPECT_EQ(RegValue("WideMode"), 0);
  EXPECT_FALSE(Checked(40049));
  Command(40040);
  EXPECT_EQ(RegValue("AbnormalMovieTerminateFlg"), 1);
  EXPECT_TRUE(Checked(40040));
}

TEST_F(CommandTest, DifficultyAndSpeedItemsSetTheOptions) {
  Begin("ZEPAMENU 1\n");
  Command(40021);
  Command(40023);
  EXPECT_EQ(GetNanido(), 3);
  EXPECT_EQ(GetGameSpeed(), 0);
}

TEST_F(CommandTest, ScreenItemsSwitchOrAskTheScriptsUnderIgnoreScreenMode) {
  Begin("");
  Command(40002);
  EXPECT_EQ(IsFullScreen(), 1);
  Command(40003);
  EXPECT_EQ(IsFullScreen(), 0);

  // Other settings need a fresh fixture, or the requests and modes of the first half would carry
  // over. The calls stay paired, since the framework runs the last TearDown itself.
  TearDown();
  SetUp();
  Begin("IGNORESCREENMODE 1\n");
  Command(40002);
  Command(40003);
  // Under this setting the commands only post 92 and 93 and leave the mode alone.
  EXPECT_EQ(host_.requests, (Requests{92, 93}));
  EXPECT_EQ(IsFullScreen(), 0) << "the scripts own the mode";
}

TEST_F(CommandTest, BacklogPressesPageUp) {
  Begin("ZEPAMENU 1\n");
  Command(40015);
  Hook(msg::kKeyDown, F(8));
  std::vector<std::pair<uint32_t, WParam>> keys;
  for (const Message& m : Posted()) keys.emplace_back(m.message, m.wParam);
  using K = std::pair<uint32_t, WParam>;
  // The menu item and F8 each post a press and a release, so the key is not left held.
  EXPECT_EQ(keys, (std::vector<K>{K{msg::kKeyDown, vk::kPrior}, K{msg::kKeyUp, vk::kPrior},
                                  K{msg::kKeyDown, vk::kPrior}, K{msg::kKeyUp, vk::kPrior}}));
}

TEST_F(CommandTest, TheExitCommandPostsACloseAndClaimsTheMessage) {
  Begin("");
  SetHookResult(0);
  // The close is only posted, not carried out inside the command, so leaving by the menu later
  // takes the same path as the close box.
  EXPECT_EQ(MainWndProc(&window_, msg::kCommand, menu_id::kExit, 0), 1) << "the hook result";
  std::vector<Message> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].message, msg::kClose);
  EXPECT_EQ(posted[0].window, &window_);
}

TEST_F(CommandTest, WithGuiExitDialogEveryCloseBecomesRequest95AndTheWindowStays) {
  Begin("GUIEXITDLG 1\n");
  EXPECT_EQ(MainWndProc(&window_, msg::kClose, 0, 0), 1) << "close box";
  // The key itself is not claimed, so the default procedure turns it into a close, which the hook
  // then catches. The 0 is the key's result, not that of the close.
  EXPECT_EQ(MainWndProc(&window_, msg::kSysKeyDown, F(4), 0), 0) << "Alt+F4 through the default procedure";
  MainWndProc(&window_, msg::kCommand, menu_id::kExit, 0);
  // The first two closes have already reached the hook, but the exit command has only queued its
  // own, so the third 95 appears once the queue is dispatched.
  for (const Message& m : Posted()) DispatchMessage(m);
  EXPECT_EQ(host_.requests, (Requests{95, 95, 95}));
  EXPECT_FALSE(window_.destroyed());
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(CommandTest, CloseAsksAndYesReleasesWhileNoWritesTheRunningFlagsBack) {
  Begin("");
  boxes_.Answer(BoxAnswer::kNo);
  // Whatever the answer, the close is claimed with 1; otherwise the default processing would
  // destroy the window even after a no.
  EXPECT_EQ(MainWndProc(&window_, msg::kClose, 0, 0), 1);
  // The state is saved before the question is asked, so it is saved on a no as well; the running
  // flags then follow.
  EXPECT_EQ(host_.calls, (Calls{"save state", "running flags"}));
  EXPECT_TRUE(Posted().empty());
  EXPECT_FALSE(window_.destroyed());

  Clear();
  boxes_.Answer(BoxAnswer::kYes);
  EXPECT_EQ(MainWndProc(&window_, msg::kClose, 0, 0), 1);
  EXPECT_EQ(host_.calls, (Calls{"save state", "release"}));
  std::vector<Message> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].message, msg::kQuit);
  EXPECT_EQ(posted[0].wParam, 0u);
  // Clear() leaves the boxes alone, so the questions of both closes are counted.
  ASSERT_EQ(boxes_.TextsUtf8().size(), 2u);
  EXPECT_EQ(boxes_.TextsUtf8()[0], "終了してよろしいですか？");
}

TEST_F(CommandTest, FunctionKeysPerEdition) {
  struct Case {
    const char* env;
    uint32_t key;
    Requests requests;
    Calls calls;
  };
  // One key can differ by edition: F4 does nothing by default but posts 3 under UXAMENU, where F2,
  // which posts 3 by default, does nothing. The FNDISABLE rows add NOCONFIG because F9 would
  // otherwise have nothing to do and its row would prove nothing.
  const Case cases[] = {
      {"", F(2), {3}, {}},
      {"", F(3), {1}, {}},
      {"", F(4), {}, {}},
      {"", F(5), {}, {"capture"}},
      {"", F(6), {}, {"skip 3"}},
      {"", F(7), {}, {"skip 2"}},
      {"", F(8), {}, {"skip 4"}},
      {"", F(9), {}, {}},
      {"", F(11), {}, {"editor"}},
      {"", F(12), {98}, {}},
      {"", 'C', {}, {}},
      {"UXAMENU 1\n", F(4), {3}, {}},
      {"UXAMENU 1\n", F(2), {}, {}},
      {"UXAMENU 1\n", F(9), {97}, {}},
      {"UXAMENU 1\n", F(5), {1}, {}},
      {"UXAMENU 1\nNOCONFIG 1\n", F(3), {99}, {}},
      {"UXAMENU 1\n", F(1), {98}, {}},
      {"FNDISABLE 1\nNOCONFIG 1\n", F(6), {}, {}},
      {"FNDISABLE 1\nNOCONFIG 1\n", F(7), {}, {}},
      {"FNDISABLE 1\nNOCONFIG 1\n", F(8), {}, {}},
      {"FNDISABLE 1\nNOCONFIG 1\n", F(9), {}, {}},
      {"CAPTUREDISABLE 1\n", F(5), {}, {}},
      {"LOADSAVEDISABLE 1\n", F(2), {}, {}},
      {"LOADSAVEDISABLE 1\n", F(3), {}, {}},
  };
  for (const Case& c : cases) {
    // A new fixture for each row, so that neither the settings nor the recorded requests of the
    // row before remain.
    TearDown();
    SetUp();
    Begin(c.env);
    EXPECT_EQ(Hook(msg::kKeyDown, c.key), 0);
    EXPECT_EQ(host_.requests, c.requests) << c.env << " key " << c.key;
    EXPECT_EQ(host_.calls, c.calls) << c.env << " key " << c.key;
  }
}

TEST_F(CommandTest, SaveKeyNeedsSavingAndTheMessageRecordKeyNeedsDevelopment) {
  Begin("");
  host_.save_enabled = false;
  Hook(msg::kKeyDown, F(2));
  EXPECT_TRUE(host_.requests.empty());
  // The accessor returns a reference, so this assignment switches the mode itself. In product mode
  // 'C' does nothing, as the table above shows.
  product_mode() = false;
  Hook(msg::kKeyDown, 'C');
  EXPECT_EQ(host_.calls, Calls{"record"});
}

TEST_F(CommandTest, AltF2AndAltF3SaveAndLoadByNameOnlyWhereTheItemsExist) {
  struct Case {
    const char* env;
    Requests requests;
  };
  const Case cases[] = {
      {"", {4, 2}},         {"NOCONFIG 1\n", {4, 2}}, {"NOSAVEAS 1\n", {}},
      {"ZEPAMENU 1\n", {}}, {"UXAMENU 1\n", {}},      {"QELMENU 1\n", {}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Begin(c.env);
    // With Alt held the key arrives as a system key message and posts 4 or 2, the requests of
    // items 40011 and 40012, instead of the 3 or 1 of the plain keys.
    Hook(msg::kSysKeyDown, F(2));
    Hook(msg::kSysKeyDown, F(3));
    EXPECT_EQ(host_.requests, c.requests) << c.env;
  }
}

TEST_F(CommandTest, DroppedSourcesStartTheCompilerAndOtherFilesForgetTheDrop) {
  Begin("");
  auto drop = [&](std::string name) {
    // The list lives only until the lambda returns, so the hook has to copy the name during the
    // call for GetDroppedFile to give it back later.
    DropList list{std::move(name)};
    Hook(msg::kDropFiles, reinterpret_cast<WParam>(&list));
  };
  drop("/games/a/SCENE.SNS");
  EXPECT_EQ(host_.calls, Calls{"compile"});
  EXPECT_EQ(GetDroppedFile(), "/games/a/SCENE.SNS");
  EXPECT_EQ(GetDroppedFolder(), "/games/a");
  // A file of another kind starts no compile and also clears the name remembered from the drop
  // before.
  drop("/games/a/picture.png");
  EXPECT_EQ(GetDroppedFile(), "");
  drop("notes.txt");
  EXPECT_EQ(GetDroppedFile(), "notes.txt");
  // The path has 1 + 300 + 4 = 305 characters.
  drop("/" + std::string(300, 'x') + ".sns");
  EXPECT_EQ(GetDroppedFile(), "") << "an over-long path is refused, not cut";
  // The two compiles are those of SCENE.SNS, whose ending matches in capitals too, and notes.txt;
  // the picture and the long path add none.
  EXPECT_EQ(host_.calls, (Calls{"compile", "compile"}));
}

TEST_F(CommandTest, TheCompilersAnswerReloadsOnlyInDropMode2) {
  Begin("");
  SetDroppedFile("a.sns");
  SetDropMode(1);
  Hook(msg::kCompileDone);
  EXPECT_TRUE(host_.calls.empty());
  SetDropMode(2);
  Hook(msg::kCompileDone);
  EXPECT_EQ(host_.calls, (Calls{"end threads", "close movie"}));
  // A failed compile forgets the file, so the later success message finds nothing to reload
  // although the drop mode is still 2.
  Hook(msg::kCompileFailed);
  EXPECT_EQ(GetDroppedFile(), "");
  Clear();
  Hook(msg::kCompileDone);
  EXPECT_TRUE(host_.calls.empty()) << "nothing remembered";
}

TEST_F(CommandTest, TheDebuggerEndsTheEngineAndAutoModeRefusesThePowerCommands) {
  Begin("");
  EXPECT_EQ(Hook(msg::kDebuggerTerminate), 1);
  // The same two steps as a close answered with yes.
  EXPECT_EQ(host_.calls, (Calls{"save state", "release"}));
  ASSERT_EQ(Posted().size(), 1u);

  // Outside auto mode the hook declines, which leaves the command to the default processing.
  EXPECT_EQ(Hook(msg::kSysCommand, msg::kScMonitorPower), 0);
  host_.auto_mode = true;
  EXPECT_EQ(Hook(msg::kSysCommand, 0xABCD0000 | msg::kScMonitorPower), 1) << "low 16 bits compared";
  EXPECT_EQ(Hook(msg::kSysCommand, msg::kScScreenSave), 1);
  // Auto mode holds back only the two power commands; a close still passes.
  EXPECT_EQ(Hook(msg::kSysCommand, msg::kScClose), 0);
}

TEST_F(CommandTest, OpeningTheMenuRefreshesIt) {
  Begin("");
  SetFullScreen(1);
  // Changing the mode does not touch the check mark, which stays out of date until the menu is
  // about to open.
  EXPECT_FALSE(Checked(40002));
  Hook(msg::kInitMenu);
  EXPECT_TRUE(Checked(40002));
}

}  // namespace
}  // namespace sorvin
