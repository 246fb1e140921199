/*
 * Pushes integers on the current thread's stack and calls a script function with them.
 */
#include "vm/exec/handler_calls.h"

#include <algorithm>

#include "vm/exec/script_thread.h"
#include "vm/values/value_stack.h"

namespace sorvin {

bool CallScriptHandlerInts(uint32_t handler, std::initializer_list<int32_t> ints) {
  if (handler == 0 || !CurrentThread()) return false;
  int32_t n = static_cast<int32_t>(std::min<size_t>(ints.size(), kMaxHandlerInts));
  ReserveStackSlots(n + 1);
  // {7, 8} pushes 8 first, then 7, leaving 7 on top.
  for (int32_t k = n - 1; k >= 0; --k) PushInt(ints.begin()[k]);
  CallScriptFunction(handler, n);
  return true;
}

}  // namespace sorvin
