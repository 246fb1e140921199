// What the value helpers work on: the current thread's value stack and variable table and the
// current frame's base and top. The thread code owns these records and points the context at
// them whenever it switches thread or frame; the helpers never keep pointers of their own.
#pragma once

#include <cstdint>

#include "vm/values/value.h"
#include "vm/values/var_table.h"

namespace sorvin {

// Slot 0 holds a dummy int that is never popped; capacity stays greater than the frame's top.
struct TValueStack {
  TValue* slots = nullptr;
  int32_t capacity = 0;
};

struct TExecContext {
  TValueStack* stack = nullptr;
  TVarTable* thread_vars = nullptr;
  int32_t* base = nullptr;  // the current frame's base field
  int32_t* top = nullptr;   // the current frame's top field
  // The current frame's code position field (function lookup starts in its object).
  uint8_t* const* code_position = nullptr;
};

void SetExecContext(const TExecContext& ctx);
const TExecContext& GetExecContext();

// Capacity 256, slot 0 the dummy int; the caller's frame then starts with base = top = 1.
void InitValueStack(TValueStack& s);
// Releases slots 1 .. top-1 and frees the storage.
void FreeValueStack(TValueStack& s, int32_t top);

}  // namespace sorvin
