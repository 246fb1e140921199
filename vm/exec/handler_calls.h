// Starting a script function as a nested call of the current frame from engine code.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace sorvin {

constexpr int kMaxHandlerInts = 20;

// Nothing when the handler is 0. Else pushes the integers so that the first ends on top and
// opens the handler's frame above the current one; the handler runs when the current built-in
// returns, and its result lands on the frame that was current. At most 20 integers are passed.
// True when a frame was opened.
bool CallScriptHandlerInts(uint32_t handler, std::initializer_list<int32_t> ints);

}  // namespace sorvin
