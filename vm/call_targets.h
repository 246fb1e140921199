// The table behind the call-site caches: entry k-1 answers handle k. Entries point into live or
// retired code and are dropped all at once when the objects are freed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sorvin {

// Entries whose target lies in [code, code + size) are looked up again on their next use.
void InvalidateCallTargetsIn(const uint8_t* code, int32_t size);
void ClearCallTargets();

}  // namespace sorvin
