// What the interpreter tick and the instructions reach above the script VM: clock, sleep,
// frame pacing and composition, the message pump, menu requests, settings, the debugger link
// and the message engine's text instructions. Input is the host's own service, called directly.
// Start-up installs the engine's host; until then (and in benchmarks) the null host answers:
// real clock, nothing else happens.
#pragma once

#include <cstdint>
#include <string_view>

namespace sorvin {

class VmHost {
 public:
  virtual ~VmHost() = default;

  // Live millisecond clock: wrapping u32 that never reads 0.
  virtual uint32_t LiveMs();
  virtual void Sleep(uint32_t ms);

  // True when a video frame is due (force: the scripts asked for the next one at once).
  virtual bool PaceFrame(bool force) { return false; }
  virtual void ComposeFrame() {}
  // In full screen the cursor position may reveal the menu bar.
  virtual void UpdateMenuBarReveal() {}
  virtual int32_t GetUpdateLockCount() { return 0; }

  // Must never run script code: menu commands are only queued as requests.
  virtual void PumpMessages() {}
  virtual void NotifySystemMenu() {}
  // Nonzero: a saved game is to be loaded.
  virtual int32_t ProcessMenuRequest() { return 0; }

  virtual int32_t GetEnvInt(std::string_view key, int32_t default_value);
  // A registry value under the engine's key.
  virtual void WriteRegInt(std::string_view name, int32_t value) {}

  virtual void UpdateVariableWatch() {}
  virtual bool DebuggerAttached() { return false; }
  virtual void CheckDebuggerBreak(int32_t line) {}

  // Text instructions, run by the message engine. The message hook may step the current frame's
  // code position back by 2 and open event frames; the interpreter re-reads its state after it.
  virtual void ExecuteText(std::string_view text) {}
  virtual void ExecuteMessage() {}
  virtual void ExecuteCtrl(std::string_view code) {}
};

// Not owned; nullptr restores the null host. Returns the previous one.
VmHost* SetVmHost(VmHost* host);
VmHost& GetVmHost();

}  // namespace sorvin
