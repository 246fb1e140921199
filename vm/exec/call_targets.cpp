/*
 * Finds the code of a called function by its name and remembers it, so that a call site looks it
 * up once. The table's index plus one is written into the bytecode as the site's handle, while the
 * generation number tells holders of remembered addresses when to drop them.
 */
#include "vm/exec/call_targets.h"

#include <cstring>
#include <vector>

#include "vm/objects/script_object.h"

namespace sorvin {

TCallTargetView g_call_target_view{nullptr, 0};
uint32_t g_call_target_generation = 1;

namespace {

std::vector<TCallTarget> g_targets;

void UpdateView() {
  g_call_target_view = TCallTargetView{g_targets.data(), static_cast<uint32_t>(g_targets.size())};
}

}  // namespace

uint8_t* ResolveCallTarget(uint8_t* cache_field, uint32_t name) {
  uint32_t handle;
  std::memcpy(&handle, cache_field, sizeof handle);
  // The name check catches handles that outlived ClearCallTargets, whose numbers may since have
  // gone to other functions.
  if (handle >= 1 && handle <= g_targets.size() && g_targets[handle - 1].name == name) {
    TCallTarget& t = g_targets[handle - 1];
    if (!t.address) t.address = FindScriptFunction(name);
    return t.address;
  }
  // Unknown handles (a cache field that was not 0 in the file) are resolved afresh.
  uint8_t* address = FindScriptFunction(name);
  g_targets.push_back(TCallTarget{name, address});
  // push_back may have moved the entries.
  UpdateView();
  handle = static_cast<uint32_t>(g_targets.size());
  std::memcpy(cache_field, &handle, sizeof handle);
  return address;
}

size_t CallTargetCount() { return g_targets.size(); }

void InvalidateCallTargetsIn(const uint8_t* code, int32_t size) {
  ++g_call_target_generation;
  for (TCallTarget& t : g_targets) {
    if (t.address && t.address >= code && t.address < code + size) t.address = nullptr;
  }
}

void ClearCallTargets() {
  ++g_call_target_generation;
  g_targets.clear();
  UpdateView();
}

}  // namespace sorvin
