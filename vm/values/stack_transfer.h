// Moving values off the current frame's stack and back, for calls that rebuild the stack
// (event frames, thread jumps). Ownership moves with the records; no reference count changes.
#pragma once

#include <cstdint>
#include <vector>

#include "vm/values/value.h"

namespace sorvin {

// The n topmost values of the current frame, deepest first; the frame's top drops by n. A count
// beyond what the frame holds is reported and cut to it.
std::vector<TValue> TakeTopValues(int32_t n);
// Pushes them back in their order (deepest first) and empties the vector.
void PushTakenValues(std::vector<TValue>& values);
void ReleaseTakenValues(std::vector<TValue>& values);

}  // namespace sorvin
