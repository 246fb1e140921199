// End-to-end: the program on fixture game folders, headless, each run with a time limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/app/engine_process.h"

namespace sorvin::test {
namespace {

// The script source takes an id where a built-in's name could stand, so these are kept as text to
// be spliced in; the number after the id in a call is its argument count.
constexpr const char* kDebugOut = "0xf3679c34";
constexpr const char* kSystemEnd = "0x8d8fb32e";
constexpr const char* kInputWait = "0x008acbc0";

// A file that does not exist reads as an empty string; the tests use that to show that a game
// wrote no log.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Log(const GameFixture& f) { return ReadText(f.game() + "/debugout.log"); }

int CountLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// `init_body` goes before the return that ends init, while `main_body` has to bring its own
// return.
std::string Script(const std::string& main_body, const std::string& init_body = "") {
  return ".entry main\n.func $init@GLOBAL init\ninit:\n" + init_body + "  return\nmain:\n" + main_body;
}

// Leaves "ran" in the debug log before it ends the program, so the log shows which game was
// played.
const std::string kEndAtOnce = std::string("  push_str \"ran\"\n  syscall_discard ") + kDebugOut +
                               " 1\n  syscall_discard " + kSystemEnd + " 0\n  return\n";
// No test gives this script any input, so it stays in the wait until a signal ends the program.
const std::string kWaitForInput =
    std::string("  syscall_discard ") + kInputWait + " 0\n  syscall_discard " + kSystemEnd + " 0\n  return\n";

// The folder "elsewhere" is empty, so the settings file can come from nowhere but the folder given
// as the argument.
TEST(EngineRun, TheSettingsFileIsFoundInTheGameFolderAfterTheFirstLookupFails) {
  GameFixture f;
  f.WriteGame(Script(kEndAtOnce));
  EngineRun r = f.Run(f.elsewhere(), f.game());
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(r.stderr_text.find("起動に必要"), std::string::npos) << "no box on the retry";
  EXPECT_NE(Log(f).find("ran"), std::string::npos) << "the run happened in the game folder";
  EXPECT_EQ(f.Setting("AbnormalTerminateFlg"), "0");
}

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// a child is started.
void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(EngineRun, TheGameFolderGivenWinsOverTheGameItIsStartedIn) {
  GameFixture inside, given;
  inside.WriteGame(Script(kEndAtOnce));
  given.WriteGame(Script(kEndAtOnce));
  // Both games are playable and log the same word, so the two log files are what tells them apart.
  EngineRun r = given.Run(inside.game(), given.game());
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_NE(Log(given).find("ran"), std::string::npos) << "the given game was played";
  EXPECT_EQ(Log(inside), "") << "the game of the current folder was not";
}

// Each is started from inside a playable game, which must not be taken instead.
TEST(EngineRun, EveryMissingSettingsFileIsExplainedOnStandardError) {
  struct Case {
    const char* what;
    const char* folder;
    const char* reason;
  };
  const Case cases[] = {
      {"no folder", "missing", "(no such folder)"},
      {"a file instead of a folder", "plain.txt", "(not a folder)"},
      {"an empty folder", "elsewhere", "(it holds none of these data sets)"},
      {"a loose settings file", "loose",
       "(not in update/; a loose sorvin.env in the game folder is not read, it belongs inside \"update\")"},
  };
  GameFixture f;
  f.WriteGame(Script(kEndAtOnce));
  WriteText(f.Path("plain.txt"), "x");
  WriteText(f.Path("loose/sorvin.env"), "TITLEBAR x\n");
  WriteText(f.Path("loose/update/readme.txt"), "x");
  for (const Case& c : cases) {
    EngineRun r = f.Run(f.game(), f.Path(c.folder));
    ASSERT_FALSE(r.timed_out) << c.what;
    EXPECT_EQ(r.exit_code, 255) << c.what;
    EXPECT_NE(r.stderr_text.find("起動に必要なファイルが不足しています。"), std::string::npos) << c.what;
    const std::string line = "sorvexec: no \"sorvin.env\" for the game folder " + f.Path(c.folder) + " " +
                             c.reason +
                             "; looked in the data sets update12 .. update1, update and fastdata12 .. "
                             "fastdata1, fastdata, each a folder or a .arc archive\n";
    EXPECT_NE(r.stderr_text.find(line), std::string::npos) << c.what << "\n" << r.stderr_text;
    EXPECT_EQ(Log(f), "") << c.what;
  }
}

// The store is new for each fixture, so a flag that reads "0" was written during this run; a start
// refused earlier leaves it absent instead.
TEST(EngineRun, AStartThatFailsBeforeTheRunLeavesNoAbnormalEnd) {
  GameFixture f;
  f.WriteGame(Script(kEndAtOnce));
  WriteText(f.Path("game/data.arc"), "not an archive");
  EngineRun r = f.Run(f.game(), "");
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_NE(r.stderr_text.find("破損しています"), std::string::npos) << r.stderr_text;
  EXPECT_EQ(f.Setting("AbnormalTerminateFlg"), "0") << "the next start must not ask about the disk cache";
}

TEST(EngineRun, AScreenSizeThatCannotServeIsReportedWithItsKey) {
  struct Case {
    const char* env;
    const char* shown;
  };
  const Case cases[] = {
      {"CLIENT_WIDTH abc\nCLIENT_HEIGHT 240\n", "CLIENT_WIDTH の値 [abc]"},
      {"CLIENT_WIDTH 320\nCLIENT_HEIGHT 0\n", "CLIENT_HEIGHT の値 [0]"},
      {"CLIENT_WIDTH -20\nCLIENT_HEIGHT 240\n", "CLIENT_WIDTH の値 [-20]"},
  };
  for (const Case& c : cases) {
    // A fixture for each row gives each its own settings store, so a flag left by one row could
    // not be taken for the next one's.
    GameFixture f;
    f.WriteGame(Script(kEndAtOnce));
    // Replaces the whole file WriteGame made, as its valid 320 by 240 would otherwise stand beside
    // the bad values.
    WriteText(f.Path("game/update/sorvin.env"), "TITLEBAR " + f.title() + "\n" + c.env);
    EngineRun r = f.Run(f.game(), "");
    ASSERT_FALSE(r.timed_out) << c.env;
    EXPECT_EQ(r.exit_code, 255) << c.env;
    EXPECT_NE(r.stderr_text.find(c.shown), std::string::npos) << r.stderr_text;
    EXPECT_EQ(r.stderr_text.find("画面ページ"), std::string::npos) << r.stderr_text;
    EXPECT_FALSE(f.Setting("AbnormalTerminateFlg")) << "refused before the running flags";
  }
}

TEST(EngineRun, HelpPrintsTheUsageLineAndSucceeds) {
  // Standard error is merged into the pipe, so a stray message on either stream breaks the exact
  // comparison below.
  std::FILE* p = ::popen(SORVEXEC_PATH " --help 2>&1", "r");
  ASSERT_NE(p, nullptr);
  char buf[256] = {};
  std::string out;
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  int status = ::pclose(p);
  EXPECT_EQ(out, "usage: sorvexec [GAME_FOLDER] [/DEBUG:N]\n");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A game folder turns on development mode by itself, so its log name must not reach other files.
TEST(EngineRun, ADebugLogThatIsALinkIsNotFollowed) {
  GameFixture f;
  f.WriteGame(Script(kEndAtOnce));
  WriteText(f.Path("victim.txt"), "keep");
  // The link is in place before the start, at the very path of the log. The run must still
  // succeed, with the target's text unchanged and the link itself not replaced by a file.
  std::filesystem::create_symlink(f.Path("victim.txt"), f.game() + "/debugout.log");
  EngineRun r = f.Run(f.game(), "");
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(ReadText(f.Path("victim.txt")), "keep");
  EXPECT_TRUE(std::filesystem::is_symlink(f.game() + "/debugout.log"));
}

TEST(EngineRun, AMissingSettingsFileStopsWithTheMessage) {
  GameFixture f;
  // No game is written, so neither the current folder nor the one given holds any settings.
  EngineRun r = f.Run(f.elsewhere(), f.elsewhere());
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_NE(r.stderr_text.find("起動に必要なファイルが不足しています。\nインストールの異常終了、起動するフォ"
                               "ルダ異常、等を確認してください。\n"
                               "ショートカットからの起動は作業フォルダの設定をご確認ください。"),
            std::string::npos)
      << r.stderr_text;
  EXPECT_FALSE(f.Setting("AbnormalTerminateFlg")) << "no shutdown steps after a start-up failure";
}

// Both instances come from one fixture, so they share the title, the settings store and the lock
// folder.
TEST(EngineRun, ASecondInstanceIsRefusedAndTerminationEndsTheFirstInOrder) {
  GameFixture f;
  f.WriteGame(Script(kWaitForInput));
  // The first instance needs a log of its own: Run writes to run.log and would truncate it.
  pid_t first = f.Start(f.game(), "", "first.log");
  // Starting the second before this flag is set would be a race over which of the two is refused.
  ASSERT_TRUE(f.WaitForSetting("AbnormalTerminateFlg", "1")) << "the first instance is running";
  EXPECT_TRUE(f.WaitForSetting("WinStat", "0")) << "written right after the flag";

  EngineRun second = f.Run(f.game(), "");
  ASSERT_FALSE(second.timed_out);
  // A refusal also exits with 0, so the message is what proves it.
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_NE(second.stderr_text.find("既に起動中です"), std::string::npos) << second.stderr_text;
  EXPECT_EQ(f.Setting("AbnormalTerminateFlg"), "1") << "the refused start touched nothing";

  ::kill(first, SIGTERM);
  EngineRun r = f.Wait(first, "first.log");
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(r.stderr_text.find("終了してよろしいですか"), std::string::npos) << "a signal does not ask";
  EXPECT_EQ(f.Setting("AbnormalTerminateFlg"), "0");
  EXPECT_EQ(f.Setting("WinStat"), "0");
  EXPECT_TRUE(f.Setting("WinPosX")) << "the window state was saved";
}

// #n keeps its value from run to run. The first pass logs 1, and as 1 < 3 it returns, which starts
// main over; the third logs 3, and as 3 < 3 is false it jumps to END and stops the program.
TEST(EngineRun, ARunThatEndsStartsOverAndInitRunsOnce) {
  GameFixture f;
  std::string body =
      std::string("  push_int 1\n  setd.add.i #n\n  load #n\n  syscall_discard ") + kDebugOut +
      " 1\n  load #n\n  push_int 3\n  lt.i\n  jmp_false END\n  return\nEND:\n  syscall_discard " +
      kSystemEnd + " 0\n  return\n";
  f.WriteGame(Script(body, std::string("  push_str \"init\"\n  syscall_discard ") + kDebugOut + " 1\n"));
  EngineRun r = f.Run(f.game(), "");
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  std::string log = Log(f);
  // One line from init and three from main; init running in each pass would give six.
  EXPECT_EQ(CountLines(log), 4) << log;
  // The spaces around the digits keep the time stamp from matching. A text that is not found gives
  // npos, the largest value, so the comparisons fail for it too.
  size_t init = log.find(" init"), one = log.find(" 1 "), two = log.find(" 2 "), three = log.find(" 3 ");
  ASSERT_NE(three, std::string::npos) << log;
  EXPECT_LT(init, one);
  EXPECT_LT(one, two);
  EXPECT_LT(two, three);
}

TEST(EngineRun, AMissingInitFunctionIsShownAndTheProgramShutsDown) {
  GameFixture f;
  // Written out in full because Script always adds the init function that has to be absent here.
  f.WriteGame(".entry main\n.func $other@GLOBAL main\nmain:\n" + kEndAtOnce);
  EngineRun r = f.Run(f.game(), "");
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.stderr_text.find("[start.ssn]に $init@GLOBAL 関数がありません"), std::string::npos)
      << r.stderr_text;
  EXPECT_EQ(Log(f).find("ran"), std::string::npos) << "no run after the failed init pass";
  EXPECT_EQ(f.Setting("AbnormalTerminateFlg"), "0");
}

TEST(EngineRun, AStartObjectWithoutEntryIsReportedInProductModeAndEndsTheLoop) {
  GameFixture f;
  // The init function is there, so what this object lacks is the entry alone. A main run that ends
  // is started over, which is why an object with nothing to run could loop.
  f.WriteGame(".entry none\n.func $init@GLOBAL init\ninit:\n  return\n", /*archive=*/true);
  EngineRun r = f.Run(f.game(), "", 30);
  ASSERT_FALSE(r.timed_out) << "the loop must not restart the object for ever";
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.stderr_text.find("[start.sns]実行関数が設定されていません。"), std::string::npos)
      << r.stderr_text;
  EXPECT_EQ(f.Setting("AbnormalTerminateFlg"), "0");
}

}  // namespace
}  // namespace sorvin::test
