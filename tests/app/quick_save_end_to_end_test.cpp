// The quick-save ring end to end: the program runs under the dummy drivers, the player's quick
// save command reaches the running script as a menu request and writes the ring; a second
// program start loads it back through the quick-load command and resumes at the save point.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/headless.h"
#include "host/main_window.h"
#include "host/menu_ids.h"
#include "platform/messages.h"
#include "platform/window_queue.h"
#include "tests/app/engine_process.h"
#include "tests/support/scripted_boxes.h"

namespace sorvin {
namespace {

using namespace std::chrono_literals;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Run 1 (#phase 0): @g := 7, save point, #phase := 1, then waits until the newest quick save
// has a date and ends. Run 2 waits; the quick load resumes at the save point, where #phase is
// now 1, and logs @g.
const std::string kGame = R"(.entry main
.func $init@GLOBAL init
.lines 40
init:
  push_int 0
  setd.add.i #phase
  return
main:
  line 1
  syscall_discard 0x4d849aa6 0
  syscall_discard 0x1bb47604 0
  load #phase
  jmp_true SECOND
  push_int 7
  setd.let.i @g
  push_str "quick test"
  syscall_discard 0xf8004993 1
  load #phase
  jmp_true LOADED
  push_int 1
  setd.let.i #phase
  push_str "waiting"
  syscall_discard 0xf3679c34 1
SAVING:
  push_int 10
  syscall_discard 0xcf35f0e3 1
  push_int 10003
  syscall 0xa549e852 1
  syscall 0xb0c8f550 1
  jmp_true SAVED
  jmp SAVING
SAVED:
  syscall_discard 0x8d8fb32e 0
  return
SECOND:
  push_str "waiting"
  syscall_discard 0xf3679c34 1
IDLE:
  push_int 10
  syscall_discard 0xcf35f0e3 1
  jmp IDLE
LOADED:
  load @g
  push_str "loaded"
  syscall_discard 0xf3679c34 2
  syscall_discard 0x8d8fb32e 0
  return
)";

// Runs the engine; once the log says "waiting" the menu command is posted as the menu bar
// would. Only the script ends the process with code 0; a lost command ends it with 4.
[[noreturn]] void RunAndCommand(const std::string& game, int32_t command) {
  static test::ScriptedBoxes boxes;
  for (int k = 0; k < 4; ++k) boxes.Answer(BoxAnswer::kOk);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const std::string log = game + "/debugout.log";
  std::thread([log, command] {
    while (!GetMainWindow() || ReadFile(log).find("waiting") == std::string::npos)
      std::this_thread::sleep_for(20ms);
    std::fprintf(stderr, "commanding\n");
    PostMessage(GetMainWindow(), msg::kCommand, static_cast<WParam>(command));
    std::this_thread::sleep_for(30s);
    std::_Exit(4);
  }).detach();
  TEngineOptions o;
  o.game_folder = game;
  RunEngineHeadless(o, &boxes);
  std::_Exit(3);
}

class QuickSaveEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");
    setenv("XDG_CONFIG_HOME", f_.Path("config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", f_.Path("runtime").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_RUNTIME_DIR");
  }
  test::GameFixture f_;
};

TEST_F(QuickSaveEndToEnd, AQuickSaveRequestWritesTheRingAndTheNextRunLoadsItBack) {
  f_.WriteGame(kGame, false, "QUICKSAVE_FAILSAFE 0\nQUICKLOAD_FAILSAFE 0\n");
  EXPECT_EXIT(RunAndCommand(f_.game(), menu_id::kQuickSave), ::testing::ExitedWithCode(0), "commanding");
  EXPECT_TRUE(std::filesystem::exists(f_.game() + "/savedata/sorvin_quick1.sav"))
      << "QuickNum 0 saves into 1";
  EXPECT_EQ(f_.Setting("QuickNum"), "1");
  std::filesystem::remove(f_.game() + "/debugout.log");
  EXPECT_EXIT(RunAndCommand(f_.game(), menu_id::kQuickLoad), ::testing::ExitedWithCode(0), "commanding");
  EXPECT_NE(ReadFile(f_.game() + "/debugout.log").find("loaded 7"), std::string::npos)
      << ReadFile(f_.game() + "/debugout.log");
}

}  // namespace
}  // namespace sorvin
