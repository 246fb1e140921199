// A VmHost for headless tests: a fake clock the test steps (sleeps advance it), frame pacing
// due every k ticks, counters for composition and pumping, scripted menu requests, messages
// for the next pump, env values and recorded registry writes and text instructions. Input is
// the real input layer's.
#pragma once

#include <deque>
#include <functional>
#include <map>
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
  void PumpMessages() override;
  int32_t ProcessMenuRequest() override;
  int32_t GetEnvInt(std::string_view key, int32_t default_value) override;
  void WriteRegInt(std::string_view name, int32_t value) override { registry[std::string(name)] = value; }
  bool DebuggerAttached() override { return debugger; }
  void CheckDebuggerBreak(int32_t line) override { debugger_lines.push_back(line); }
  void ExecuteText(std::string_view text) override { texts.emplace_back(text); }
  void ExecuteMessage() override { ++messages; }
  void ExecuteCtrl(std::string_view code) override { ctrls.emplace_back(code); }

  // Runs at the next pump, where the window's messages arrive: after the threads' turns and
  // before the tick's input snapshot.
  void AtNextPump(std::function<void()> deliver) { at_pump.push_back(std::move(deliver)); }

  FakeClock clock{1000};
  bool advance_on_sleep = true;
  int pace_every = 1;  // a frame is due every k-th tick; 0 never
  int composed = 0, paced = 0, pumps = 0, messages = 0;
  std::vector<uint32_t> sleeps;
  int32_t update_lock = 0;
  std::deque<int32_t> menu_results;  // ProcessMenuRequest answers, 0 when empty
  std::vector<std::function<void()>> at_pump;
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
