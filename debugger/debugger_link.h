// The engine's end of the external debugger: breakpoints, the break test of every script line,
// the step and pause rules and the queries. It reaches the debugger through a port and the
// script VM through a view, so that both can be replaced in tests. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "debugger/value_handles.h"
#include "vm/values/value.h"

namespace sorvin {

// What the link reads of the script VM at the line being run.
class DebugVmView {
 public:
  virtual ~DebugVmView() = default;
  virtual int32_t ThreadId() = 0;
  virtual int32_t Depth() = 0;
  // The object holding the current code: its name and key; false when there is none.
  virtual bool CurrentObject(std::string& name, uint32_t& key) = 0;
  // Eternal, global, then the current thread's variables; null when absent.
  virtual TValue* FindVariable(uint32_t name) = 0;
  // The slot at the current frame's base + index, when it lies between the frame's arguments
  // and its top; null otherwise.
  virtual TValue* FrameSlot(int32_t index) = 0;
};

// How the link reaches the debugger and waits.
class DebuggerPort {
 public:
  virtual ~DebuggerPort() = default;
  virtual void Notify(uint32_t message, uint32_t wparam, uint32_t lparam) = 0;
  virtual void SendData(uint32_t data_kind, std::string_view bytes) = 0;
  // Handles what waits, the debugger's requests included; returns how many.
  virtual int32_t Pump() = 0;
  virtual void Idle() = 0;  // about a millisecond
  // False once the debugger has gone: every wait then ends.
  virtual bool Open() = 0;
};

struct TBreakpoint {
  uint32_t object_key;  // CRC-32 of the upper-case object name
  int32_t line;
};
constexpr int32_t kMaxBreakpoints = 64;

struct TDebuggerLink {
  int32_t resume_count = 0;
  int32_t in_break = 0;
  int32_t break_all = 0;
  int32_t step_over = 0;
  int32_t step_deeper = 0;
  int32_t saved_depth = 0;
  int32_t thread_filter = 0;  // -1: any thread
  int32_t breakpoint_count = 0;
  TBreakpoint breakpoints[kMaxBreakpoints] = {};
};

class DebuggerLink {
 public:
  DebuggerLink(DebuggerPort& port, DebugVmView& vm) : port_(port), vm_(vm) {}

  // The start-up handshake: attached, an empty table, ready; then waits for the first resume
  // (asking whether to go on waiting every ten idle seconds; No ends the process with 1) and
  // pauses, so that the first script line breaks.
  void Start(uint32_t engine_window);
  // A message of the debugger. True when claimed, with its reply in *reply; unclaimed
  // messages reply 0.
  bool HandleMessage(uint32_t message, uint32_t wparam, uint32_t lparam, int32_t* reply);
  // The break test, after the line number was stored in the current frame.
  void CheckBreak(int32_t line);
  // The engine is going away.
  void Detach();

  const TDebuggerLink& state() const { return s_; }
  const ValueHandles& handles() const { return handles_; }

  static constexpr int32_t kIdlePassesBeforeAsking = 10000;

 private:
  int32_t AddBreakpoint(uint32_t key, int32_t line);
  int32_t RemoveBreakpoint(uint32_t key, int32_t line);
  bool HasBreakpoint(uint32_t key, int32_t line) const;
  void Step(int32_t* flag);
  // False when the value is absent.
  bool SendValue(const TValue* v);
  void Break(std::string_view name, int32_t line);
  void WaitForResume(bool ask_after_idle);

  DebuggerPort& port_;
  DebugVmView& vm_;
  TDebuggerLink s_;
  ValueHandles handles_;
};

}  // namespace sorvin
