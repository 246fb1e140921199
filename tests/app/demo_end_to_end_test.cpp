// The demo played from the title to its end, in-process under the dummy drivers: a thread of
// the test waits for each point of the scene in the script's trace and answers it with the
// click a player would give. What the scene leaves behind is then read back: its own verdict
// on the text history, the save file, the system file, the read marks and the exit status.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/headless.h"
#include "host/main_window.h"
#include "platform/synthetic_input.h"
#include "platform/text_encoding.h"
#include "tests/app/engine_process.h"
#include "tests/support/scripted_boxes.h"
#include "vm/save/read_mark_file.h"
#include "vm/save/save_image.h"
#include "vm/save/system_file.h"

namespace sorvin {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// One point of the scene: once the trace holds `marker` `times` times, the click at (x, y).
struct Step {
  const char* marker;
  size_t times;
  int32_t x, y;
};

void Click(int32_t x, int32_t y) {
  PushSyntheticMouseMove(x, y);
  std::this_thread::sleep_for(50ms);
  PushSyntheticMouseButton(0, true, x, y);
  std::this_thread::sleep_for(30ms);
  PushSyntheticMouseButton(0, false, x, y);
}

// A click stamped in a slow tick may be stale before the wait polls it, so a step's click is
// given again each second until the trace moves on; the child gives up after a while, so a
// lost input fails fast.
[[noreturn]] void PlayScene(const std::string& game, std::vector<Step> steps) {
  static test::ScriptedBoxes boxes;
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const std::string log = game + "/debugout.log";
  std::thread([log, steps = std::move(steps)] {
    auto grown = [&log](size_t size) { return ReadFile(log).size() > size; };
    for (const Step& s : steps) {
      for (int i = 0; Count(ReadFile(log), s.marker) < s.times; ++i) {
        if (i > 1500) std::_Exit(5);
        std::this_thread::sleep_for(20ms);
      }
      std::this_thread::sleep_for(200ms);
      const size_t size = ReadFile(log).size();
      for (int round = 0; round < 15 && !grown(size); ++round) {
        Click(s.x, s.y);
        for (int i = 0; i < 50 && !grown(size); ++i) std::this_thread::sleep_for(20ms);
      }
    }
    std::this_thread::sleep_for(30s);
    std::_Exit(4);
  }).detach();
  std::fprintf(stderr, "playing\n");
  TEngineOptions o;
  o.game_folder = game;
  RunEngineHeadless(o, &boxes);
  std::_Exit(3);  // the main loop ended without system_end
}

// The demo as its author runs it, in development mode (the script in the folder update/),
// so that its trace is written; the pictures and sounds come from the built game folder.
class DemoEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");
    setenv("XDG_CONFIG_HOME", f_.Path("config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", f_.Path("runtime").c_str(), 1);
    fs::create_directories(game_ + "/update");
    fs::copy(fs::path(SORVIN_DEMO_GAME) / "data", game_ + "/data");
    fs::copy_file(SORVIN_DEMO_ENV, game_ + "/update/sorvin.env");
    fs::copy_file(SORVIN_DEMO_SCRIPT, game_ + "/update/start.sno");
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_RUNTIME_DIR");
  }

  test::GameFixture f_;
  std::string game_ = f_.Path("demo");
};

TEST_F(DemoEndToEnd, TheSceneIsPlayedFromTheTitleToItsEndAndLeavesItsFiles) {
  // The choice of the sea is the left box; every other step is a click anywhere.
  const std::vector<Step> steps{
      {"title", 1, 320, 240}, {"page 1 ", 1, 320, 240}, {"page 2 ", 1, 320, 240}, {"choice", 1, 100, 225},
      {"read ", 1, 320, 240}, {"read ", 2, 320, 240},   {"verdict", 1, 320, 240},
  };
  EXPECT_EXIT(PlayScene(game_, steps), ::testing::ExitedWithCode(0), "playing");
  const std::string log = ReadFile(game_ + "/debugout.log");
  SCOPED_TRACE(log);

  EXPECT_NE(log.find("chose 1 "), std::string::npos) << "the click on the left box chose the sea";
  EXPECT_EQ(Count(log, "saved"), 1u);
  // The branch line is shown before the save and again after the load, read the second time.
  EXPECT_NE(log.find("read 0 "), std::string::npos);
  EXPECT_NE(log.find("read 1 "), std::string::npos);
  EXPECT_LT(log.find("read 0 "), log.find("read 1 "));
  // The load brought back the choice made before the save (the script set 9 after saving),
  // and the history the save carried holds the four pages up to the save point; the branch
  // line and the ending follow it, the ending's text being the window's last line.
  const std::string verdict = log.substr(log.find("verdict"));
  EXPECT_NE(verdict.find("choice 1 "), std::string::npos);
  EXPECT_NE(verdict.find("pages 5 "), std::string::npos);
  EXPECT_NE(verdict.find(Jp("last おしまい。クリックで終わります。")), std::string::npos);

  const std::string savedata = game_ + "/savedata/";
  TStagedSave save;
  std::string why;
  ASSERT_TRUE(ParseSaveFile(ReadFile(savedata + "sorvin_0001.sav"), save, &why)) << why;
  EXPECT_EQ(save.header.title, Jp("分かれ道"));
  EXPECT_NE(save.header.history.find(Jp("こんにちは。")), std::string::npos) << "the history is in the save";
  EXPECT_EQ(save.header.history.find(Jp("夕日")), std::string::npos) << "nothing after the save point";

  TSeenTable seen{};
  std::vector<TValue> values;
  EXPECT_EQ(ParseSystemFile(ReadFile(savedata + "sorvin_system.snm"), seen, values, &why),
            TSystemFileRead::kOk)
      << why;
  for (TValue& v : values) ReleaseValue(v);

  const std::vector<TReadMarkEntry> marks = ParseReadMarkFile(ReadFile(savedata + "sorvin_readmark.snm"));
  ASSERT_FALSE(marks.empty());
  size_t marked = 0;
  for (const TReadMarkEntry& e : marks)
    for (char byte : e.bitmap) marked += static_cast<size_t>(std::popcount(static_cast<uint8_t>(byte)));
  EXPECT_GE(marked, 5u) << "the shown lines are marked read";
  EXPECT_EQ(f_.Setting("AbnormalTerminateFlg"), "0");
}

}  // namespace
}  // namespace sorvin
