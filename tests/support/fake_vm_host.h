// A VmHost for headless tests: a fake clock the test steps (sleeps advance it), frame pacing
// due every k ticks, counters for composition and pumping, scripted menu requests and input,
// a Caps Lock toggle, env values and recorded registry writes and text instructions.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "vm/dispatch/vm_host.h"

namespace sorvin::test {

class FakeVmHost : public VmHost {
 public:
  FakeVmHost();  // installs itself
  ~FakeVmHost() override;

  uint32_t LiveMs() override { return clock.NowMs(); }
  void Sleep(uint32_t ms) override;
  bool PaceFrame(bool force) override;
  void ComposeFrame() override { ++composed; }
  int32_t GetUpdateLockCount() override { return update_lock; }
  void PollJoystick() override { ++joystick_polls; }
  void PumpMessages() override;
  int32_t ProcessMenuRequest() override;
  int32_t TakeInputEvent(int code) override;
  bool IsInputDown(int code) override { return down.count(code) != 0; }
  bool GetCapsLockState() override { return caps_lock; }
  void SetCapsLock(int on) override { caps_lock = on != 0; }
  // Records the depth; a hold at that depth (caps_hold) ends, as in the engine.
  void UnlockCapsLock(int32_t depth) override {
    unlocked_depths.push_back(depth);
    if (caps_hold && *caps_hold == depth) *caps_hold = -1;
  }
  const int32_t* CapsLockHoldDepth() override { return caps_hold; }
  int32_t GetEnvInt(std::string_view key, int32_t default_value) override;
  void WriteRegInt(std::string_view name, int32_t value) override { registry[std::string(name)] = value; }
  bool DebuggerAttached() override { return debugger; }
  void CheckDebuggerBreak(int32_t line) override { debugger_lines.push_back(line); }
  void ExecuteText(std::string_view text) override { texts.emplace_back(text); }
  void ExecuteMessage() override { ++messages; }
  void ExecuteCtrl(std::string_view code) override { ctrls.emplace_back(code); }

  // A press of the code at the given stamp, taken by the next tick.
  void Press(int code, int32_t stamp) { events[code].push_back(stamp); }

  FakeClock clock{1000};
  bool advance_on_sleep = true;
  int pace_every = 1;  // a frame is due every k-th tick; 0 never
  int composed = 0, paced = 0, pumps = 0, joystick_polls = 0, messages = 0;
  std::vector<uint32_t> sleeps;
  int32_t update_lock = 0;
  std::deque<int32_t> menu_results;  // ProcessMenuRequest answers, 0 when empty
  std::map<int, std::deque<int32_t>> events;
  std::set<int> down;
  bool caps_lock = false;
  std::vector<int32_t> unlocked_depths;
  // The hold depth word returns read (null: every return reports); set it, then install again.
  int32_t* caps_hold = nullptr;
  std::map<std::string, int32_t> env;
  std::map<std::string, int32_t> registry;
  bool debugger = false;
  std::vector<int32_t> debugger_lines;
  std::vector<std::string> texts, ctrls;

 private:
  VmHost* previous_;
  bool in_pump_ = false;
};

}  // namespace sorvin::test
