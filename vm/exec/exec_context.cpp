/*
 * Keeps the one execution context the value helpers share, and creates and frees the value stacks
 * it points to.
 */
#include "vm/exec/exec_context.h"

#include <cstdlib>

#include "host/message_box.h"

namespace sorvin {
namespace {
TExecContext g_ctx;
}  // namespace

void SetExecContext(const TExecContext& ctx) { g_ctx = ctx; }
const TExecContext& GetExecContext() { return g_ctx; }

void InitValueStack(TValueStack& s) {
  s.capacity = kTableStep;
  s.slots = static_cast<TValue*>(CheckedMalloc(sizeof(TValue) * kTableStep));
  for (int32_t k = 0; k < s.capacity; ++k) s.slots[k] = TValue{};
}

void FreeValueStack(TValueStack& s, int32_t top) {
  // Slot 0 is the dummy and owns nothing.
  for (int32_t k = 1; k < top && k < s.capacity; ++k) ReleaseValue(s.slots[k]);
  std::free(s.slots);
  // Emptied, so that freeing it again does nothing.
  s = TValueStack{};
}

}  // namespace sorvin
