/*
 * Connects the text engine to the script interpreter in both directions. Towards the engine, a
 * host object answers questions about the running script and turns engine events into script
 * events, working on the current thread and call frame. Towards the interpreter, three entry
 * points pass text, message and control instructions on to the engine. InstallMessageServices has
 * to run first so that the engine has this host to call.
 */
#include "graphics/builtins/message_vm.h"

#include <string>
#include <vector>

#include "graphics/text/message_console.h"
#include "graphics/text/message_host.h"
#include "graphics/text/message_layout.h"
#include "graphics/text/text_command.h"
#include "vm/errors/script_error.h"
#include "vm/events/event_handlers.h"
#include "vm/exec/script_thread.h"
#include "vm/exec/skip_modes.h"
#include "vm/exec/vm_clock.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

// OP_MESSAGE is its opcode alone.
constexpr int32_t kMessageInstructionLength = 2;

class VmMessageHost : public MessageScriptHost {
 public:
  void Rewind(int32_t bytes) override {
    // Without a frame, or with a frame that has no code, the call does nothing.
    if (TCallFrame* f = CurrentFrame(); f && f->code) f->code -= bytes;
  }
  intptr_t CodePosition() override {
    TCallFrame* f = CurrentFrame();
    return f ? reinterpret_cast<intptr_t>(f->code) : 0;
  }
  void FireEvent(uint32_t code, std::span<const TEventArg> args) override {
    // With no current thread the event is dropped before a value is pushed, so nothing is left
    // behind on the stack.
    if (!CurrentThread()) return;
    ReserveStackSlots(static_cast<int32_t>(args.size()));
    // Pushed from last to first, so the first argument ends on top: for {a, b}, b goes in first
    // and then a.
    for (auto it = args.rbegin(); it != args.rend(); ++it) {
      if (const auto* i = std::get_if<int32_t>(&*it))
        PushInt(*i);
      else
        PushString(std::get<std::string>(*it));
    }
    // The qualified name picks the VM function; unqualified, it would find this member instead.
    // The same holds for the two queries below.
    sorvin::FireEvent(code, static_cast<int32_t>(args.size()), false);
  }
  // The copy supplies the terminating zero that a string_view need not have.
  void ReportError(std::string_view text) override { ReportScriptError("%s", std::string(text).c_str()); }
  bool IsForcedSkip() override { return sorvin::IsForcedSkip(); }
  bool IsLineRead() override { return sorvin::IsLineRead(); }
  void WaitFor(int32_t ms) override {
    if (TCallFrame* f = CurrentFrame()) f->wait_until = WaitTargetAfter(ms);
  }
};

TControlValue ControlValue(const TValue& v) {
  TControlValue c;
  switch (v.type) {
    case kTypeInt:
      c.i = v.i;
      break;
    case kTypeFloat:
      c.kind = TControlValue::kFloat;
      // A float also carries its truncated integer, so 3.7 yields f 3.7 and i 3.
      c.f = FloatFromBits(v.bits);
      // Out of range (and NaN) would be undefined as a conversion.
      c.i = c.f > -2147483648.0f && c.f < 2147483648.0f ? static_cast<int32_t>(c.f) : 0;
      break;
    case kTypeString:
      c.kind = TControlValue::kString;
      // The text is copied because RunControlInstruction pops the stack value before the engine
      // uses it. A null string stays a string, with empty text.
      if (v.str) c.s = std::string(v.str->view());
      break;
    default:
      c.kind = TControlValue::kArray;
      break;
  }
  return c;
}

}  // namespace

void InstallMessageServices() {
  // Static, so the pointer given to the engine stays valid after this function returns.
  static VmMessageHost host;
  SetMessageScriptHost(&host);
}

void RunTextInstruction(std::string_view text) { AppendMessageText(text); }

void RunMessageInstruction() { RunMessageStep(kMessageInstructionLength); }

void RunControlInstruction(std::string_view code) {
  // The values leave the stack before the record runs: its events open frames above this one.
  const int32_t n = TextControlValueCount(code);
  std::vector<TControlValue> values;
  // Element 0 is the top of the stack. Reading finishes before popping starts, because a pop would
  // shift what TopValue(k) refers to.
  for (int32_t k = 0; k < n; ++k) values.push_back(ControlValue(*TopValue(k)));
  for (int32_t k = 0; k < n; ++k) PopValue();
  ExecTextControl(code, values.data(), n);
}

}  // namespace sorvin
