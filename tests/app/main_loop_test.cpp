// The control flow of the init pass and the main loop over a scripted interpreter, and the
// close request's two answers.
#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/engine_hosts.h"
#include "app/shutdown.h"
#include "graphics/screen/screen_view.h"
#include "host/crc32.h"
#include "host/main_window.h"
#include "host/menu_commands.h"
#include "host/menus.h"
#include "host/settings_options.h"
#include "platform/settings_store.h"
#include "platform/window_queue.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/temp_folder.h"
#include "vm/errors/script_error.h"
#include "vm/exec/interpreter.h"
#include "vm/exec/run_mode.h"
#include "vm/exec/script_thread.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

// Runs RunMainLoop and RunInitPass over a table of stub steps that write into one shared call
// list, so a test compares the exact order of the steps. The stubs are plain functions and reach
// the current fixture's recorder through g_rec, which SetUp sets and TearDown clears. LoadObject
// installs a real script object, and Run logs where frame 0 stands relative to that object's code.
// The close request tests use no stubs: they send messages to CommandHook and check the box texts,
// the stored settings and the message queue.
struct Recorder {
  std::vector<std::string> calls;
  std::deque<int32_t> results;  // RunInterpreter answers; 7 (end) when empty
  bool object_has_entry = true;
  std::vector<std::string> errors;
};
Recorder* g_rec = nullptr;

TScriptObject* g_object = nullptr;

// Each pass gets one new thread whose frame 0 has no code yet, so a pass that loads no script logs
// "run at none".
void Prepare() {
  g_rec->calls.push_back("prepare");
  FreeAllThreads();
  SwitchThread(CreateScriptThread(0));
}
TScriptObject* LoadObject(std::string_view name) {
  g_rec->calls.push_back("load " + std::string(name));
  TParsedObject parsed;
  // The init address 4 differs from the entry 2 below, so the logged offset tells which of the two
  // a run started from.
  parsed.functions = {{Crc32String("$init@GLOBAL"), 4}};
  parsed.code.assign(16, 0);
  parsed.entry = g_rec->object_has_entry ? 2 : -1;
  // Installed as START.SNO whatever name was asked for; the asked name shows only in the call
  // list.
  g_object = InstallScriptObject("START.SNO", 0, std::move(parsed), FindLoadedObject("START.SNO"));
  return g_object;
}
int32_t Run() {
  TCallFrame& f = CurrentThread()->frames[0];
  g_rec->calls.push_back(f.code ? "run at " + std::to_string(f.code - g_object->code) : "run at none");
  if (g_rec->results.empty()) return 7;
  int32_t d = g_rec->results.front();
  g_rec->results.pop_front();
  return d;
}
void Fire() {
  // The after-load flag is on top, so the handlers get it as their first argument.
  std::string args = "fire " + std::to_string(TopValue(0)->i) + " '" + std::string(TopValue(1)->str->view()) +
                     "' " + std::to_string(TopValue(2)->i);
  // The three values pushed for the handlers are taken off here, after their contents were copied
  // into args.
  for (int i = 0; i < 3; ++i) PopValue();
  g_rec->calls.push_back(args);
}
void LoadSave() { g_rec->calls.push_back("load save"); }
void RestartSound() { g_rec->calls.push_back("restart sound"); }
int32_t WindowFlag() { return 1; }
void AfterRun() { g_rec->calls.push_back("after run"); }

// The order here is the only link to the members: several steps share a signature, so a swapped
// pair would still compile.
const TMainLoopSteps kSteps{Prepare, LoadObject, Run, Fire, LoadSave, RestartSound, WindowFlag, AfterRun};

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_rec = &rec_;
    previous_sink_ = SetScriptErrorSink([](const std::string& t) { g_rec->errors.push_back(t); });
    SetRunMode(0);
  }
  void TearDown() override {
    // Threads go before the objects, because a frame's code pointer points into an object's code.
    FreeAllThreads();
    FreeAllScriptObjects();
    ClearNextStartScript();
    // The test's sink writes through g_rec, so it is replaced before g_rec is cleared.
    SetScriptErrorSink(previous_sink_);
    SetRunMode(-2);
    g_rec = nullptr;
  }
  Recorder rec_;
  ScriptErrorSink previous_sink_ = nullptr;
};

// Four answers drive four passes. After kVmLoadRestart the second pass loads the save instead of a
// script and fires with flag 1; each kVmRunEnded leads to a fresh pass.
TEST_F(MainLoopTest, ALoadRepeatsTheRunWithTheSavedFlagsAndAnEndedRunStartsOver) {
  rec_.results = {kVmLoadRestart, kVmRunEnded, kVmRunEnded, 7};
  SetNextStartScript("other");
  RunMainLoop(kSteps);
  std::vector<std::string> want{
      "prepare",   "load other", "fire 0 '' 0",   "run at 2",    "after run",  // fresh run
      "prepare",   "load save",  "restart sound", "fire 1 '' 1", "run at none",
      "after run",                                                             // the save sets the position
      "prepare",   "load start", "fire 0 '' 0",   "run at 2",    "after run",  // restart name used once
      "prepare",   "load start", "fire 0 '' 0",   "run at 2",    "after run",  // 7 ends the loop
  };
  EXPECT_EQ(rec_.calls, want);
}

// With entry -1 the pass stops right after the load: no handlers fire and "after run" is not
// logged.
TEST_F(MainLoopTest, AStartObjectWithoutEntryIsReportedAndNothingRuns) {
  rec_.object_has_entry = false;
  RunMainLoop(kSteps);
  EXPECT_EQ(rec_.calls, (std::vector<std::string>{"prepare", "load start"}));
  ASSERT_EQ(rec_.errors.size(), 1u);
  EXPECT_NE(rec_.errors[0].find("start.sns"), std::string::npos);
}

TEST_F(MainLoopTest, TheInitPassRunsInitOnceFromItsAddress) {
  rec_.results = {kVmRunEnded};
  EXPECT_TRUE(RunInitPass(kSteps));
  EXPECT_EQ(rec_.calls, (std::vector<std::string>{"prepare", "load start", "run at 4"}));
}

class CloseRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSettingsRootForTesting(dir_.path());
    ClearMessageQueueForTesting();
    ResetMenusForTesting();
    SetMenuCommandHost(GetEngineMenuCommandHost());
  }
  void TearDown() override {
    SetMenuCommandHost(nullptr);
    ResetMenusForTesting();
    ClearMessageQueueForTesting();
    ResetMainWindowForTesting();
    ResetScreenViewForTesting();
    SetSettingsRootForTesting({});
  }
  std::optional<std::string> Setting(const char* name) {
    return ReadSetting({"HKEY_CURRENT_USER", "Software", "SORVIN_SYSTEM", "SORVIN_RUNTIME"}, name);
  }
  // Takes messages off the queue up to the first quit, so a second call sees only what came later.
  bool QuitPosted() {
    Message m;
    while (PeekMessage(m))
      if (m.message == msg::kQuit) return true;
    return false;
  }
  test::TempFolder dir_;
  test::ScriptedBoxes boxes_;
};

TEST_F(CloseRequestTest, NoKeepsTheRunningFlagsAndYesQuitsWithThemCleared) {
  WriteRunningFlags();
  boxes_.Answer(BoxAnswer::kNo);
  // 1 means the hook took the message, whichever answer the box gave.
  EXPECT_EQ(CommandHook(nullptr, msg::kClose, 0, 0), 1);
  EXPECT_EQ(Setting("AbnormalTerminateFlg"), "1");
  EXPECT_EQ(Setting("WinStat"), "0");
  EXPECT_FALSE(QuitPosted());

  boxes_.Answer(BoxAnswer::kYes);
  EXPECT_EQ(CommandHook(nullptr, msg::kClose, 0, 0), 1);
  EXPECT_EQ(Setting("AbnormalTerminateFlg"), "0");
  EXPECT_TRUE(QuitPosted());
  ASSERT_EQ(boxes_.TextsUtf8().size(), 2u);
  EXPECT_EQ(boxes_.TextsUtf8()[0], "終了してよろしいですか？");
  EXPECT_EQ(CommandHook(nullptr, msg::kPaint, 0, 0), 0) << "other messages pass";
}

}  // namespace
}  // namespace sorvin
