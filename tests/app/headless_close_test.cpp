// The headless mode with a box backend of the test: the window's close request answered Yes ends
// the program through the orderly shutdown.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/headless.h"
#include "host/main_window.h"
#include "platform/text_encoding.h"
#include "platform/window_queue.h"
#include "tests/app/engine_process.h"

namespace sorvin {
namespace {

// Answers Yes and writes the question where the death test's pattern can see it.
class AnswerYes : public BoxBackend {
 public:
  BoxAnswer Show(const BoxRequest& r) override {
    std::fprintf(stderr, "box: %s\n", Cp932ToUtf8Lossy(r.text).c_str());
    return r.buttons == BoxButtons::kYesNo ? BoxAnswer::kYes : BoxAnswer::kOk;
  }
};

void RunAndCloseFromOutside(const std::string& game) {
  static AnswerYes boxes;
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  std::thread([] {
    // The close box of the window, as the window system would post it once the window exists.
    while (!GetMainWindow()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    PostMessage(GetMainWindow(), msg::kClose);
  }).detach();
  TEngineOptions o;
  o.game_folder = game;
  RunEngineHeadless(o, &boxes);
  std::_Exit(3);  // the input wait never ends by itself
}

TEST(HeadlessEngine, TheCloseRequestAnsweredYesEndsInOrder) {
  GTEST_FLAG_SET(death_test_style, "fast");
  test::GameFixture f;
  f.WriteGame(
      ".entry main\n.func $init@GLOBAL init\ninit:\n  return\nmain:\n  syscall_discard 0x008acbc0 0\n"
      "  return\n");
  setenv("XDG_CONFIG_HOME", f.Path("config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", f.Path("runtime").c_str(), 1);
  EXPECT_EXIT(RunAndCloseFromOutside(f.game()), ::testing::ExitedWithCode(0),
              "box: 終了してよろしいですか？");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(f.Setting("AbnormalTerminateFlg"), "0");
  EXPECT_EQ(f.Setting("WinStat"), "0");
}

}  // namespace
}  // namespace sorvin
