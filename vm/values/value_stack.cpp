/*
 * Pushes, pops and addresses records on the current thread's value stack, reading stack, top and
 * base afresh from the exec context on each call. Lookups outside the allowed range get one shared
 * scratch record, so callers still receive a usable pointer.
 */
#include "vm/values/value_stack.h"

#include <cstring>

#include "host/message_box.h"
#include "vm/exec/exec_context.h"

namespace sorvin {
namespace {

TValue g_scratch;

// Keeps capacity strictly above needed: 256 needed with 256 slots grows to 512. The realloc may
// move the slots, so older pointers into them go stale.
void Grow(TValueStack& s, int32_t needed) {
  int32_t cap = s.capacity;
  while (cap <= needed) cap += kTableStep;
  if (cap == s.capacity) return;
  s.slots = static_cast<TValue*>(CheckedRealloc(s.slots, sizeof(TValue) * static_cast<size_t>(cap)));
  for (int32_t k = s.capacity; k < cap; ++k) s.slots[k] = TValue{};
  s.capacity = cap;
}

}  // namespace

TValue* ScratchValue() {
  ReleaseValue(g_scratch);
  g_scratch = TValue{};
  return &g_scratch;
}

int32_t StackTop() { return *GetExecContext().top; }

void PushValue(const TValue& v) {
  const TExecContext& c = GetExecContext();
  int32_t& top = *c.top;
  // Slots from top upward own nothing, so this overwrites without releasing. Growing comes last,
  // which leaves a free slot for the next push.
  c.stack->slots[top] = v;
  ++top;
  if (top >= c.stack->capacity) Grow(*c.stack, top);
}

void PopValue() {
  const TExecContext& c = GetExecContext();
  int32_t& top = *c.top;
  // Below the base lie the caller's arguments, which the return instruction releases.
  if (top <= *c.base || top <= 1) return;
  --top;
  ReleaseValue(c.stack->slots[top]);
}

TValue* StackSlot(int32_t index) {
  const TExecContext& c = GetExecContext();
  if (index < 1 || index >= *c.top) return ScratchValue();
  return &c.stack->slots[index];
}

TValue* TopValue(int32_t k) {
  const TExecContext& c = GetExecContext();
  int32_t index = *c.top - 1 - k;
  if (k < 0 || index < *c.base) return ScratchValue();
  return StackSlot(index);
}

void PushInt(int32_t n) {
  TValue v;
  v.i = n;
  PushValue(v);
}

void PushFloat(uint32_t bits) {
  TValue v;
  v.type = kTypeFloat;
  v.bits = bits;
  PushValue(v);
}

void PushString(std::string_view text) {
  TValue v;
  v.type = kTypeString;
  v.str = NewRefString(text);
  PushValue(v);
}

void ReserveStackSlots(int32_t n) {
  const TExecContext& c = GetExecContext();
  if (n > 0) Grow(*c.stack, *c.top + n);
}

}  // namespace sorvin
