/*
 * Keeps the script standing still at a break while it goes on serving the debugger. CheckBreak
 * tests a line against the step flags and the breakpoint table in s_, and Break reports a hit and
 * blocks in WaitForResume. Requests pumped during that wait reach HandleMessage, which answers
 * queries, sets flags for the lines to come and raises resume_count to end the wait. Value handles
 * given out meanwhile last until the break ends or the link detaches.
 */
#include "debugger/debugger_link.h"

#include "debugger/debugger_protocol.h"
#include "host/main_window.h"
#include "host/message_box.h"
#include "platform/exit.h"
#include "platform/text_encoding.h"

namespace sorvin {

void DebuggerLink::Start(uint32_t engine_window) {
  port_.Notify(dbg::kAttached, engine_window, 0);
  s_.resume_count = 0;
  s_.breakpoint_count = 0;
  port_.Notify(dbg::kReady, 0, 0);
  // in_break is still 0 here, so step and continue requests are ignored and kResume alone raises
  // the count. The pause set afterwards needs the filter at -1, because its initial 0 would match
  // thread id 0 only.
  WaitForResume(true);
  s_.break_all = 1;
  s_.thread_filter = -1;
}

void DebuggerLink::WaitForResume(bool ask_after_idle) {
  int32_t idle = 0;
  while (s_.resume_count == 0 && port_.Open()) {
    // A pass that handled messages is not idle, but it does not restart the count either. The box
    // comes on idle pass 10001, and a Yes begins the count anew.
    if (port_.Pump() != 0) continue;
    port_.Idle();
    if (!ask_after_idle || ++idle <= kIdlePassesBeforeAsking) continue;
    BoxRequest box{GetMainWindowTitle(), Jp("デバッガが応答していません。もう１０秒待ちますか？"),
                   BoxButtons::kYesNo, BoxIcon::kStop};
    if (ShowBox(box) != BoxAnswer::kYes) QuitProcess(1);
    idle = 0;
  }
}

// Gives 0 once added and 1 when the table is left as it was, for a duplicate or a 65th entry.
int32_t DebuggerLink::AddBreakpoint(uint32_t key, int32_t line) {
  if (HasBreakpoint(key, line)) return 1;
  if (s_.breakpoint_count >= kMaxBreakpoints) {
    ShowError("%s", Jp("BreakPointが多すぎます。"));
    return 1;
  }
  s_.breakpoints[s_.breakpoint_count++] = {key, line};
  return 0;
}

int32_t DebuggerLink::RemoveBreakpoint(uint32_t key, int32_t line) {
  for (int32_t i = 0; i < s_.breakpoint_count; ++i) {
    if (s_.breakpoints[i].object_key != key || s_.breakpoints[i].line != line) continue;
    // Closing the gap keeps the used entries in front: removing entry 1 of 3 moves entry 2 down
    // and leaves a count of 2.
    for (int32_t j = i + 1; j < s_.breakpoint_count; ++j) s_.breakpoints[j - 1] = s_.breakpoints[j];
    --s_.breakpoint_count;
    return 0;
  }
  return 1;
}

bool DebuggerLink::HasBreakpoint(uint32_t key, int32_t line) const {
  for (int32_t i = 0; i < s_.breakpoint_count; ++i)
    if (s_.breakpoints[i].object_key == key && s_.breakpoints[i].line == line) return true;
  return false;
}

// Obeyed only inside a break: it records the current thread and depth and resumes.
void DebuggerLink::Step(int32_t* flag) {
  if (!s_.in_break) return;
  if (flag) *flag = 1;
  s_.saved_depth = vm_.Depth();
  s_.thread_filter = vm_.ThreadId();
  ++s_.resume_count;
}

bool DebuggerLink::SendValue(const TValue* v) {
  if (!v) return false;
  dbg::TDebugValueRecord r{v->name, v->type, v->scope, handles_.Payload(*v)};
  port_.SendData(dbg::kDataValue, dbg::EncodeValueRecord(r));
  return true;
}

bool DebuggerLink::HandleMessage(uint32_t message, uint32_t wparam, uint32_t lparam, int32_t* reply) {
  *reply = 0;
  // The low half is signed, so 0xFFFE asks for slot -2, below the frame's base.
  const int32_t slot = static_cast<int16_t>(wparam & 0xFFFF);
  switch (message) {
    case dbg::kResume:
      // Counted outside a break too, but Break zeroes the count before it waits.
      ++s_.resume_count;
      return false;
    case dbg::kAddBreakpoint:
      *reply = AddBreakpoint(wparam, static_cast<int32_t>(lparam));
      return true;
    case dbg::kClearBreakpoints:
      s_.breakpoint_count = 0;
      return false;
    case dbg::kStepOver:
      Step(&s_.step_over);
      return false;
    case dbg::kStep:
      Step(&s_.break_all);
      return false;
    case dbg::kStepDeeper:
      Step(&s_.step_deeper);
      return false;
    case dbg::kContinue:
      if (s_.in_break) ++s_.resume_count;
      return false;
    case dbg::kRemoveBreakpoint:
      *reply = RemoveBreakpoint(wparam, static_cast<int32_t>(lparam));
      return true;
    case dbg::kPause:
      s_.break_all = 1;
      s_.thread_filter = -1;
      return false;
    case dbg::kQueryVariable:
      *reply = SendValue(vm_.FindVariable(wparam)) ? 0 : dbg::kRefused;
      return true;
    case dbg::kQueryString: {
      // Only a handle this link gave out names a string; anything else is refused unsent.
      const TRefString* s = handles_.FindString(wparam);
      if (!s) {
        *reply = dbg::kRefused;
        return true;
      }
      port_.SendData(dbg::kDataString, std::string_view(s->text(), static_cast<size_t>(s->size)));
      return false;
    }
    case dbg::kQuerySlot:
      if (SendValue(vm_.FrameSlot(slot))) return false;
      *reply = dbg::kRefused;
      return true;
    case dbg::kSlotPayload: {
      const TValue* v = vm_.FrameSlot(slot);
      *reply = v ? static_cast<int32_t>(handles_.Payload(*v)) : 0;
      return true;
    }
    case dbg::kVariablePayload: {
      const TValue* v = vm_.FindVariable(wparam);
      *reply = v ? static_cast<int32_t>(handles_.Payload(*v)) : 0;
      return true;
    }
    case dbg::kSetVariable: {
      // Only numbers: a payload from outside can never stand for a string or an array.
      TValue* v = vm_.FindVariable(wparam);
      if (!v || IsObjectType(v->type)) {
        *reply = dbg::kRefused;
        return true;
      }
      v->bits = lparam;
      return true;
    }
    default:
      return false;
  }
}

void DebuggerLink::CheckBreak(int32_t line) {
  if (!port_.Open()) return;
  bool hit = false;
  // The filter limits steps and pauses, not breakpoints. After a step over at depth 3, a line at
  // depth 3 or 2 hits and one at 4 does not; a step deeper hits at 4.
  if (s_.thread_filter == -1 || s_.thread_filter == vm_.ThreadId()) {
    int32_t depth = vm_.Depth();
    hit = s_.break_all || (s_.step_over && depth <= s_.saved_depth) ||
          (s_.step_deeper && depth > s_.saved_depth);
  }
  std::string name;
  uint32_t key = 0;
  // Asked for even after a hit, as Break reports the name.
  bool have_object = vm_.CurrentObject(name, key);
  if (!hit) hit = have_object && HasBreakpoint(key, line);
  if (hit) Break(have_object ? name : std::string(), line);
}

void DebuggerLink::Break(std::string_view name, int32_t line) {
  port_.SendData(dbg::kDataBreak, dbg::EncodeBreakRecord(name, line));
  s_.resume_count = 0;
  // Cleared before the wait, since step requests that arrive during it set these flags for the
  // lines that follow.
  s_.break_all = s_.step_over = s_.step_deeper = 0;
  s_.in_break = 1;
  WaitForResume(false);
  s_.in_break = 0;
  // Values may change once the script runs on; handles of this break name nothing after it.
  handles_.ReleaseAll();
}

void DebuggerLink::Detach() {
  handles_.ReleaseAll();
  if (port_.Open()) port_.Notify(dbg::kGoingAway, 0, 0);
}

}  // namespace sorvin
