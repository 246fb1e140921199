// Fakes for the menu and screen-mode tests: a command host that records what the hook asks of
// the layers above, a window system with a scripted mode list, and a fixture that installs both
// over a fresh settings store and env.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/display_modes.h"
#include "host/env_file.h"
#include "host/main_window.h"
#include "host/menu_commands.h"
#include "host/menus.h"
#include "host/settings_env.h"
#include "host/settings_links.h"
#include "host/settings_options.h"
#include "host/settings_registry.h"
#include "platform/clock.h"
#include "platform/display_window.h"
#include "platform/settings_store.h"
#include "platform/window_queue.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/temp_folder.h"

namespace sorvin::test {

// Answers the hook's questions from public fields that a test sets beforehand, and logs actions as
// short texts in calls, so one vector shows both which actions ran and in what order. Request
// codes go to requests instead, so the order between a posted request and a logged action is not
// kept.
class RecordingCommandHost : public MenuCommandHost {
 public:
  std::vector<std::string> calls;
  std::vector<int32_t> requests;  // posted (accepted) requests
  bool accept = true, save_enabled = true, auto_mode = false, next_choice = false, prev_choice = false;
  int32_t in_progress = 0;

  // The code is ignored and the question leaves no trace. PostMenuRequest does not look at accept
  // either, so a refused code stays out of requests only because the caller does not post it.
  bool AcceptMenuRequest(int32_t) override { return accept; }
  void PostMenuRequest(int32_t code) override { requests.push_back(code); }
  int32_t GetMenuRequestInProgress() override { return in_progress; }
  bool IsSaveEnabled() override { return save_enabled; }
  // The mode is part of the text, so mode 1 is logged as "skip 1".
  void SetSkipMode(int32_t mode) override { calls.push_back("skip " + std::to_string(mode)); }
  bool GetAutoMode() override { return auto_mode; }
  bool IsNextChoiceEnabled() override { return next_choice; }
  bool IsPrevChoiceEnabled() override { return prev_choice; }
  void ConfirmReturnToTitle() override { calls.push_back("title"); }
  void EndAllThreads() override { calls.push_back("end threads"); }
  void CloseMovie() override { calls.push_back("close movie"); }
  void CaptureScreen() override { calls.push_back("capture"); }
  void OpenDebugLog() override { calls.push_back("log"); }
  void SaveWindowState() override { calls.push_back("save state"); }
  void ReleaseForExit() override { calls.push_back("release"); }
  void WriteRunningFlags() override { calls.push_back("running flags"); }
  void RunAboutDialog() override { calls.push_back("about"); }
  void RunSpeedConfigDialog() override { calls.push_back("speed"); }
  void RunVolumeConfigDialog() override { calls.push_back("volume"); }
  void RunSelFontDialog() override { calls.push_back("font"); }
  void RunVoiceSetupDialog() override { calls.push_back("voice"); }
  void RunScreenOptionDialog() override { calls.push_back("screen option"); }
  void RunUserSupportDialog() override { calls.push_back("support"); }
  void ReapplyTopMost() override { calls.push_back("topmost"); }
  void LaunchScriptCompiler() override { calls.push_back("compile"); }
  void OpenEditorAtLine() override { calls.push_back("editor"); }
  void CopyMessageRecord() override { calls.push_back("record"); }
};

// Keeps the window rectangle and the menu bar flags as state that a test can read back, and logs
// mode switches and moves in calls. A test scripts the outcome through modes, enter_ok and
// focused.
class FakeScreenModeOps : public ScreenModeOps {
 public:
  std::vector<TDisplayMode> modes{{1024, 768, 32, 60}};
  bool enter_ok = true, focused = false;
  // Edges, not a size: 900 - 100 = 800 wide and 674 - 50 = 624 high, which is 600 plus the 24 of
  // MenuBarHeight.
  Rect window{100, 50, 900, 674};
  std::vector<std::string> calls;
  bool bar_shown = true, bar_over = false;

  std::vector<TDisplayMode> DisplayModes() override { return modes; }
  bool EnterFullScreen(int32_t w, int32_t h) override {
    // Logged before the result is given, so an attempt that fails through enter_ok shows up in
    // calls too.
    calls.push_back("enter " + std::to_string(w) + "x" + std::to_string(h));
    return enter_ok;
  }
  void LeaveFullScreen() override { calls.push_back("leave"); }
  bool GetWindowRect(Rect* out) override {
    *out = window;
    return true;
  }
  // Stores the rectangle so that the next GetWindowRect returns the moved window. The log gives
  // position, then size: the default rectangle reads "move 100,50 800x624".
  void SetWindowRect(const Rect& r) override {
    window = r;
    calls.push_back("move " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                    std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top));
  }
  bool WorkArea(Rect* out) override {
    *out = {0, 0, 1920, 1040};
    return true;
  }
  bool HasKeyboardFocus() override { return focused; }
  void RestoreWindow() override { calls.push_back("restore"); }
  void SetTextInput(bool) override {}
  int32_t MenuBarHeight() override { return 24; }
  // Keeps the last state without logging it, so the moment of a change relative to calls cannot be
  // tested.
  void ShowMenuBar(bool shown, bool over) override {
    bar_shown = shown;
    bar_over = over;
  }
};

class MenuFixture : public ::testing::Test {
 protected:
  // Clears the global state first and installs the fakes afterwards. A test may call TearDown and
  // SetUp again to get several clean rounds.
  void SetUp() override {
    SetSettingsRootForTesting(dir_.path());
    FreeEnvFile();
    ResetSettingsCachesForTesting();
    ResetSettingsOptionsForTesting();
    ResetMenusForTesting();
    ResetScreenModeForTesting();
    ResetMainWindowForTesting();
    ClearMessageQueueForTesting();
    // Fresh objects drop the calls and flags of an earlier round when SetUp runs more than once in
    // a test.
    host_ = RecordingCommandHost{};
    ops_ = FakeScreenModeOps{};
    SetMenuCommandHost(&host_);
    SetScreenModeOps(&ops_);
    SetClock(&clock_);
    SettingsLinks links;
    // Asks product_mode() at call time, so a test can flip the mode after SetUp.
    links.is_product_mode = [] { return product_mode(); };
    SetSettingsLinks(links);
  }
  // The fakes are members, so the global pointers to them must be cleared before the fixture is
  // destroyed.
  void TearDown() override {
    SetSettingsLinks({});
    SetClock(nullptr);
    SetScreenModeOps(nullptr);
    SetMenuCommandHost(nullptr);
    ClearMessageQueueForTesting();
    ResetMainWindowForTesting();
    ResetScreenModeForTesting();
    ResetMenusForTesting();
    ResetSettingsOptionsForTesting();
    ResetSettingsCachesForTesting();
    FreeEnvFile();
    SetSettingsRootForTesting({});
    // The flag is static and outlives the fixture; without this a development-mode test would
    // change the mode for the next one.
    product_mode() = true;
  }
  // Static, so that the lambda in SetUp reaches it without capturing the fixture.
  static bool& product_mode() {
    static bool product = true;
    return product;
  }
  // The env text, then the bar of the edition it names, as start-up loads it.
  void Start(const std::string& env) {
    LoadEnvFromBytes(env);
    SelectMenuResource(MenuResourceNameOf(MenuEditionFromEnv()));
  }
  // A failed ASSERT leaves only this helper; the calling test goes on.
  void Reg(const char* name, int32_t v) { ASSERT_EQ(WriteEngineRegInt(name, v), 0); }
  // -1 stands for a value that is not stored.
  int32_t RegValue(const char* name) { return ReadEngineRegInt(name, -1); }
  bool Has(uint32_t id) { return MainMenu().Find(id) != nullptr; }
  // False for an id that is not on the bar as well as for a greyed one; use Has to tell the two
  // apart.
  bool Enabled(uint32_t id) { return MainMenu().Find(id) && MainMenu().Find(id)->enabled; }
  bool Checked(uint32_t id) { return MainMenu().Find(id) && MainMenu().Find(id)->checked; }
  // Runs the hook as MainWndProc would, with the hook result it set.
  int32_t Hook(uint32_t message, WParam w = 0, LParam l = 0) { return CommandHook(&window_, message, w, l); }
  // Takes the messages off the queue, so a second call returns just those posted since the first.
  std::vector<Message> Posted() {
    std::vector<Message> out;
    Message m;
    while (PeekMessage(m)) out.push_back(m);
    return out;
  }

  // Declared first and so destroyed last. It lives as long as the fixture object: a repeated SetUp
  // points the settings root at the same folder.
  TempFolder dir_;
  ScriptedBoxes boxes_;
  RecordingCommandHost host_;
  FakeScreenModeOps ops_;
  FakeClock clock_{50000};
  Window window_{MainWndProc};
};

}  // namespace sorvin::test
