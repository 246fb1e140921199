// End-to-end input: the program runs in-process under the dummy drivers while a thread of the
// test queues key presses and clicks into SDL's event queue, as the window system would. The
// run ends only through what the script does with that input.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/headless.h"
#include "host/crc32.h"
#include "host/main_window.h"
#include "platform/messages.h"
#include "platform/synthetic_input.h"
#include "tests/app/engine_process.h"
#include "tests/support/case_names.h"
#include "tests/support/scripted_boxes.h"

namespace sorvin {
namespace {

using namespace std::chrono_literals;

constexpr const char* kDebugOut = "0xf3679c34";
constexpr const char* kSystemEnd = "0x8d8fb32e";
constexpr const char* kInputWait = "0x008acbc0";
constexpr const char* kTimeWait = "0xcf35f0e3";
constexpr const char* kScreenOffset = "0x171aee22";
constexpr const char* kRegionClear = "0x4e1eb9d0";
constexpr const char* kRegionAdd = "0xf8d18340";
constexpr const char* kRegionPoll = "0x3a3bfb29";
// A press stamped in a tick that took long (the first paint builds the fonts) may be past its
// 60 ms before a wait polls it, so the gestures are played again each second, this many times;
// then the child gives up, so a lost input fails fast.
constexpr int kRounds = 15;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Gesture {
  enum Kind { kKey, kMove, kClick } kind;
  uint32_t code;  // virtual key, or mouse button (0 left, 1 right)
  int32_t x = 0, y = 0;
};

void Play(const Gesture& g) {
  switch (g.kind) {
    case Gesture::kKey:
      PushSyntheticKey(g.code, true);
      std::this_thread::sleep_for(30ms);
      PushSyntheticKey(g.code, false);
      break;
    case Gesture::kMove:
      PushSyntheticMouseMove(g.x, g.y);
      break;
    case Gesture::kClick:
      PushSyntheticMouseButton(static_cast<int>(g.code), true, g.x, g.y);
      std::this_thread::sleep_for(30ms);
      PushSyntheticMouseButton(static_cast<int>(g.code), false, g.x, g.y);
      break;
  }
  std::this_thread::sleep_for(150ms);
}

// Runs the engine on the game; a thread waits until `ready` says the script waits, then plays
// the gestures. Only the script can end the process with code 0.
[[noreturn]] void RunAndPlay(const std::string& game, std::function<bool()> ready,
                             std::vector<Gesture> gestures) {
  static test::ScriptedBoxes boxes;
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  std::thread([ready = std::move(ready), gestures = std::move(gestures)] {
    while (!GetMainWindow() || !ready()) std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(100ms);
    std::fprintf(stderr, "playing\n");
    for (int round = 0; round < kRounds; ++round) {
      for (const Gesture& g : gestures) Play(g);
      std::this_thread::sleep_for(1s);
    }
    std::_Exit(4);
  }).detach();
  TEngineOptions o;
  o.game_folder = game;
  RunEngineHeadless(o, &boxes);
  std::_Exit(3);  // the main loop ended without system_end
}

// Runs in its own settings store and lock folder, as the program's tests do.
class InputEndToEnd : public ::testing::Test {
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
  std::string Log() const { return ReadFile(f_.game() + "/debugout.log"); }
  std::function<bool()> LogSays(const std::string& text) const {
    std::string path = f_.game() + "/debugout.log";
    return [path, text] { return ReadFile(path).find(text) != std::string::npos; };
  }

  test::GameFixture f_;
};

std::string Script(const std::string& main_body, const std::string& functions = "") {
  return ".entry main\n.func $init@GLOBAL init\ninit:\n  return\nmain:\n  push_str \"waiting\"\n  "
         "syscall_discard " +
         std::string(kDebugOut) + " 1\n" + main_body + functions;
}

// input_wait's mask is logged as "mask N", then the program ends.
const std::string kWaitAndLog = std::string("  syscall ") + kInputWait +
                                " 0\n  push_str \"mask\"\n  syscall_discard " + kDebugOut +
                                " 2\n  syscall_discard " + kSystemEnd + " 0\n  return\n";

struct WaitCase {
  const char* what;
  std::string env;
  Gesture gesture;
  const char* logged;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.what; }

class InputWaitEndToEnd : public InputEndToEnd, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(InputWaitEndToEnd, TheGestureReachesTheWaitingScriptAndEndsTheRun) {
  const WaitCase& c = GetParam();
  f_.WriteGame(Script(kWaitAndLog), false, c.env);
  EXPECT_EXIT(RunAndPlay(f_.game(), LogSays("waiting"), {c.gesture}), ::testing::ExitedWithCode(0), "playing")
      << c.what;
  EXPECT_NE(Log().find(c.logged), std::string::npos) << c.what << "\n" << Log();
  EXPECT_EQ(f_.Setting("AbnormalTerminateFlg"), "0") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, InputWaitEndToEnd,
    ::testing::Values(WaitCase{"Enter decides", "", {Gesture::kKey, vk::kReturn}, "mask 1 "},
                      WaitCase{"Escape cancels", "", {Gesture::kKey, vk::kEscape}, "mask 2 "},
                      WaitCase{"Space decides by default", "", {Gesture::kKey, vk::kSpace}, "mask 1 "},
                      WaitCase{"ERASEONSPACE makes Space erase",
                               "ERASEONSPACE 1\n",
                               {Gesture::kKey, vk::kSpace},
                               "mask 32 "},
                      WaitCase{"a left click decides", "", {Gesture::kClick, 0, 40, 30}, "mask 1 "},
                      WaitCase{"a right click cancels", "", {Gesture::kClick, 1, 40, 30}, "mask 2 "}),
    test::NameFromWhat{});

std::string FunctionCode(const std::string& name) {
  return std::to_string(static_cast<int32_t>(Crc32String(name)));
}

// region_add(id, x, y, 50, 50, enter 0, leave 0, click $click@GLOBAL).
std::string AddRegion(int id, int x, int y) {
  return "  push_int " + FunctionCode("$click@GLOBAL") +
         "\n  push_int 0\n  push_int 0\n  push_int 50\n  push_int 50\n" + "  push_int " + std::to_string(y) +
         "\n  push_int " + std::to_string(x) + "\n  push_int " + std::to_string(id) + "\n  syscall_discard " +
         kRegionAdd + " 8\n";
}

// The picture is painted 100 right and 50 down; region 1 lies where window (140, 90) shows the
// page, region 2 where that window point would land without the presenter's mapping.
TEST_F(InputEndToEnd, AClickOnTheShownRegionRunsItsHandlerThroughTheViewsMapping) {
  std::string body = std::string("  push_int -50\n  push_int -100\n  syscall_discard ") + kScreenOffset +
                     " 2\n  syscall_discard " + kRegionClear + " 0\n" + AddRegion(1, 10, 10) +
                     AddRegion(2, 130, 80) + "LOOP:\n  push_int 10\n  syscall_discard " + kTimeWait +
                     " 1\n  syscall_discard " + kRegionPoll + " 0\n  jmp LOOP\n";
  std::string click =
      std::string(".func $click@GLOBAL click\nclick:\n  load _id:int slot=-2\n  push_str \"clicked\"\n") +
      "  syscall_discard " + kDebugOut + " 2\n  syscall_discard " + kSystemEnd + " 0\n  return\n";
  f_.WriteGame(Script(body, click));
  EXPECT_EXIT(RunAndPlay(f_.game(), LogSays("waiting"),
                         {{Gesture::kMove, 0, 140, 90}, {Gesture::kClick, 0, 140, 90}}),
              ::testing::ExitedWithCode(0), "playing");
  EXPECT_NE(Log().find("clicked 1 "), std::string::npos) << Log();
  EXPECT_EQ(Log().find("clicked 2 "), std::string::npos) << Log();
}

// The built demo (its archive, as a player gets it) is played to its end by key presses, which
// turn its pages, and a click on its first choice box, which nothing else answers.
TEST_F(InputEndToEnd, TheDemoGameIsPlayedToItsEndByKeysAndAClick) {
  auto started = std::make_shared<std::chrono::steady_clock::time_point>();
  auto ready = [started]() mutable {
    if (*started == std::chrono::steady_clock::time_point{}) *started = std::chrono::steady_clock::now();
    return std::chrono::steady_clock::now() - *started > 2s;
  };
  EXPECT_EXIT(
      RunAndPlay(SORVIN_DEMO_GAME, ready, {{Gesture::kKey, vk::kReturn}, {Gesture::kClick, 0, 100, 225}}),
      ::testing::ExitedWithCode(0), "playing");
}

}  // namespace
}  // namespace sorvin
