// The value-stack helpers every built-in uses, on the current thread and frame.
// Arguments lie on top, the first argument topmost. A pointer from TopValue or StackSlot stays
// valid until a push goes beyond the headroom made by ReserveStackSlots: the dispatcher reserves
// before a handler runs, so a handler may push its result while it still holds its arguments.
#pragma once

#include <cstdint>
#include <string_view>

#include "vm/values/value.h"

namespace sorvin {

// Moves the record in (the caller's reference passes to the slot); the stack grows by 256 slots
// when top reaches the capacity.
void PushValue(const TValue& v);
// Removes the top record and releases it. Never pops below the current frame's base.
void PopValue();
// The record k places below the top (0 = top, the first argument). Asking below the frame's
// base gives a scratch int 0 instead of another frame's slot.
TValue* TopValue(int32_t k = 0);
// A slot by absolute stack index, or the scratch int for an index outside 1 .. top-1.
TValue* StackSlot(int32_t index);
int32_t StackTop();

void PushInt(int32_t n);
void PushFloat(uint32_t bits);
void PushString(std::string_view text);

// Makes sure the next n pushes do not move the stack.
void ReserveStackSlots(int32_t n);

// A record that absorbs accesses that have no real target; reset to int 0 on every call.
TValue* ScratchValue();

}  // namespace sorvin
