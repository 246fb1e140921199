/*
 * Moves a run of values off the current frame's stack into a list, from which they can be pushed
 * again or released.
 */
#include "vm/values/stack_transfer.h"

#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/exec/script_thread.h"
#include "vm/values/value_stack.h"

namespace sorvin {

std::vector<TValue> TakeTopValues(int32_t n) {
  std::vector<TValue> out;
  TCallFrame* f = CurrentFrame();
  if (!f || n <= 0) return out;
  // Only this frame's own values can be taken: with base 10 and top 13, asking for 5 reports the
  // error and takes 3.
  if (n > f->top - f->base) {
    ReportScriptError(Jp("引数の数[%d]が不正です。"), n);
    n = f->top - f->base;
  }
  TValue* slots = CurrentThread()->stack.slots;
  out.assign(slots + f->top - n, slots + f->top);
  // The blanked slots leave the list as sole holder of the references, so no count changes.
  for (int32_t k = f->top - n; k < f->top; ++k) slots[k] = TValue{};
  f->top -= n;
  return out;
}

void PushTakenValues(std::vector<TValue>& values) {
  ReserveStackSlots(static_cast<int32_t>(values.size()) + 1);
  for (const TValue& v : values) PushValue(v);
  values.clear();
}

void ReleaseTakenValues(std::vector<TValue>& values) {
  for (TValue& v : values) ReleaseValue(v);
  values.clear();
}

}  // namespace sorvin
