#include "vm/dispatch/vm_host.h"

#include "host/env_file.h"
#include "platform/clock.h"

namespace sorvin {
namespace {
constexpr int32_t kNoHold = -1;
// Nothing ever holds Caps Lock here, so its returns never call out.
class NullVmHost : public VmHost {
 public:
  const int32_t* CapsLockHoldDepth() override { return &kNoHold; }
};
NullVmHost g_null_host;
VmHost* g_host = &g_null_host;
}  // namespace

namespace vm_host_detail {
// Constant-initialised, so a host installed by another file's start-up code is never overwritten.
const int32_t* g_caps_hold_depth = &kNoHold;
}  // namespace vm_host_detail

uint32_t VmHost::LiveMs() { return NowMs(); }
void VmHost::Sleep(uint32_t ms) { SleepMs(ms); }
int32_t VmHost::GetEnvInt(std::string_view key, int32_t default_value) {
  return sorvin::GetEnvInt(key, default_value);
}

VmHost* SetVmHost(VmHost* host) {
  VmHost* old = g_host;
  g_host = host ? host : &g_null_host;
  vm_host_detail::g_caps_hold_depth = g_host->CapsLockHoldDepth();
  return old == &g_null_host ? nullptr : old;
}

VmHost& GetVmHost() { return *g_host; }

}  // namespace sorvin
