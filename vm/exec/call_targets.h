// The table behind the call-site caches: entry k-1 answers handle k. Entries point into live or
// retired code and are dropped all at once when the objects are freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sorvin {

struct TCallTarget {
  uint32_t name;
  uint8_t* address;  // null: to be looked up again
};

// The entries as they stand, for the dispatch loop's look-up that never adds one.
struct TCallTargetView {
  const TCallTarget* entries;
  uint32_t count;
};
extern TCallTargetView g_call_target_view;
// Changes whenever an entry's address may have changed, so that a target remembered along with
// the number it had stays valid while the number does.
extern uint32_t g_call_target_generation;

// The address the call site's cache already answers, or null when only the full look-up
// (ResolveCallTarget) can tell.
inline uint8_t* CachedCallTarget(const uint8_t* cache_field, uint32_t name) {
  uint32_t handle;
  std::memcpy(&handle, cache_field, sizeof handle);
  if (handle - 1 >= g_call_target_view.count) return nullptr;
  const TCallTarget& t = g_call_target_view.entries[handle - 1];
  return t.name == name ? t.address : nullptr;
}

// Entries whose target lies in [code, code + size) are looked up again on their next use.
void InvalidateCallTargetsIn(const uint8_t* code, int32_t size);
void ClearCallTargets();

}  // namespace sorvin
