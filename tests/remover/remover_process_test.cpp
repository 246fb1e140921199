// The built program on a copy of itself in a temporary install, headless (SDL's dummy driver)
// and with its home, XDG folders and lock folder below the test's own folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "host/registry.h"
#include "platform/atomic_file.h"
#include "platform/instance_lock.h"
#include "platform/text_encoding.h"
#include "tests/remover/remover_fixture.h"

namespace sorvin {
namespace {

namespace fs = std::filesystem;
using test::Exists;

struct ProcessRun {
  int exit_code = -1;  // -1 when killed or out of time
  std::string err;     // standard error
};

// Starts the real program in a child process. The child inherits the environment set by f_, so its
// home, XDG and runtime folders lie below the test's root. The process id in the title keeps the
// window title and lock name apart from those of tests running at the same time.
class RemoverProcess : public testing::Test {
 protected:
  RemoverProcess() : title_("SorvinE2E" + std::to_string(::getpid())) {
    fs::create_directories(f_.Path("elsewhere"));
    // The fixture has already written a dummy file of this name, hence the overwrite.
    fs::copy_file(REMOVER_PATH, f_.Install("remover"), fs::copy_options::overwrite_existing);
  }
  // Writes install.env as a plain file and does not load it here, since the child has to read and
  // parse it by itself.
  void InstallGame(const std::string& sections) {
    f_.WriteInstall("install.env",
                    *Utf8ToCp932("TITLEBAR " + title_ +
                                 "\nREG_GLOBAL TestCo\nREG_LOCAL TestGame\nINSTFOL games\n" + sections));
    for (const char* name : {"install.arc", "insttscr.qvt", "game.arc", "data/a.dat", "savedata/s1.sav"})
      f_.WriteInstall(name);
    ASSERT_EQ(WriteRegString("TestCo", "TestGame", "Volume", "1"), 0);
  }
  // Runs the installed copy, waits up to 60 seconds and returns its exit code with the text it
  // wrote to standard error.
  ProcessRun Run(std::vector<std::string> args) {
    std::string log = f_.Path("stderr.log");
    pid_t pid = ::fork();
    if (pid == 0) {
      int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, 2);
      // Starting from an unrelated folder makes the program find its install from its own path.
      // Codes 120 and 121 tell a failed chdir or exec from the program's own exit codes.
      if (::chdir(f_.Path("elsewhere").c_str()) != 0) ::_exit(120);
      ::setenv("SDL_VIDEODRIVER", "dummy", 1);
      ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      std::string program = f_.Install("remover");
      std::vector<char*> argv{program.data()};
      for (auto& a : args) argv.push_back(a.data());
      // execv needs a null pointer at the end of the argument list.
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(121);
    }
    ProcessRun r;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // With WNOHANG, waitpid returns 0 while the child runs, so the loop can watch the deadline
    // between sleeps of 20 ms. A child that is late is killed and then waited for, so it does not
    // stay behind as a zombie.
    while (::waitpid(pid, &status, WNOHANG) != pid) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "remover did not end";
        return r;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal has no exit code, so -1 remains.
    if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
    ReadWholeFile(log, r.err);
    return r;
  }
  bool SettingsExist() {
    return Exists(SettingsKeyFolder(EngineSettingsKey("TestCo", "TestGame"))->string());
  }

  test::InstallFixture f_;
  std::string title_;
};

const std::string kSections = "[delfiles]\ngame.arc\ndata\\*.dat\n-\n[delfiles_user]\nsavedata\\*.sav\n-\n";

// The program deletes its own file while running, which Linux permits because the open image
// outlives its name.
TEST_F(RemoverProcess, AssumeYesRemovesTheGameAndItself) {
  InstallGame(kSections);
  ProcessRun r = Run({"--assume-yes", "--delete-user-files"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_FALSE(Exists(f_.Install("remover")));
  EXPECT_FALSE(Exists(f_.Install("")));
  EXPECT_FALSE(Exists(f_.Path("games")));  // INSTFOL names it
  EXPECT_FALSE(SettingsExist());
  EXPECT_NE(r.err.find("アンインストールを終了します"), std::string::npos) << r.err;
}

TEST_F(RemoverProcess, UserFilesStayWithoutTheirFlag) {
  InstallGame(kSections);
  ProcessRun r = Run({"--yes"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(Exists(f_.Install("savedata/s1.sav")));
  EXPECT_FALSE(Exists(f_.Install("remover")));
  EXPECT_FALSE(Exists(f_.Install("game.arc")));
}

// The dummy driver gives no window to confirm in, so without --yes nothing is deleted, and that
// still counts as a normal end.
TEST_F(RemoverProcess, HeadlessWithoutYesRemovesNothing) {
  InstallGame(kSections);
  ProcessRun r = Run({});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(Exists(f_.Install("remover")));
  EXPECT_TRUE(Exists(f_.Install("game.arc")));
  EXPECT_TRUE(SettingsExist());
}

// The first case has no install.env, the second a list without its closing "-". An exit status
// keeps only eight bits, so -1 would read back as 255.
TEST_F(RemoverProcess, StartUpFailures) {
  struct {
    std::optional<std::string> install_env;
    int exit_code;
    const char* message;
  } cases[] = {
      {std::nullopt, 255, "起動に必要なファイルが不足しています。"},
      {"TITLEBAR x\n[delfiles]\na\n", 255, "[設定.env]の[delfiles]が終了していません"},
  };
  for (const auto& c : cases) {
    fs::remove(f_.Install("install.env"));
    if (c.install_env) f_.WriteInstall("install.env", *c.install_env);
    ProcessRun r = Run({"--yes"});
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(Exists(f_.Install("remover")));
  }
}

// The test holds the lock itself, under the title plus the CP932 suffix. The child must build
// exactly the same name to notice it, and then ends with 0 and deletes nothing.
TEST_F(RemoverProcess, ASecondCopyReportsItselfAndEnds) {
  InstallGame(kSections);
  InstanceLock first;
  ASSERT_EQ(first.Acquire(title_ + *Utf8ToCp932(" アンインストール")), TInstanceLockResult::kAcquired);
  ProcessRun r = Run({"--yes"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("[ " + title_ + " アンインストール ] は既に起動中です"), std::string::npos) << r.err;
  EXPECT_TRUE(Exists(f_.Install("game.arc")));
}

TEST_F(RemoverProcess, HostileEntriesAreRefusedAndReported) {
  std::string outside = f_.Write("outside/keep.dat");
  // The link has to exist before InstallGame, which then writes data/a.dat through it into the
  // outside folder.
  fs::create_directory_symlink(f_.Path("outside"), f_.Install("data"));
  // Two steps up from games/Game is the root, so the first entry really names the outside file, as
  // do the absolute path and the pattern through the link.
  InstallGame("[delfiles]\n..\\..\\outside\\keep.dat\n" + outside + "\ndata\\*.dat\n-\n");
  ProcessRun r = Run({"--yes"});
  // Refused entries turn the exit code to 1, although the rest of the removal is carried out.
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_TRUE(Exists(outside));
  EXPECT_NE(r.err.find("refused: "), std::string::npos) << r.err;
  EXPECT_TRUE(Exists(f_.Install("")));  // the link is left over, so the folder stays
  EXPECT_FALSE(Exists(f_.Install("remover")));
}

}  // namespace
}  // namespace sorvin
