/*
 * Holds the current VM host, never null, and gives the base class its working clock, sleep and
 * settings lookup.
 */
#include "vm/dispatch/vm_host.h"

#include "host/env_file.h"
#include "platform/clock.h"

namespace sorvin {
namespace {
VmHost g_null_host;
VmHost* g_host = &g_null_host;
}  // namespace

uint32_t VmHost::LiveMs() { return NowMs(); }
void VmHost::Sleep(uint32_t ms) { SleepMs(ms); }
int32_t VmHost::GetEnvInt(std::string_view key, int32_t default_value) {
  // The qualified name is needed: a plain GetEnvInt would find this member and recurse.
  return sorvin::GetEnvInt(key, default_value);
}

VmHost* SetVmHost(VmHost* host) {
  VmHost* old = g_host;
  g_host = host ? host : &g_null_host;
  // The null host is reported as null, which a caller can pass back to restore it.
  return old == &g_null_host ? nullptr : old;
}

VmHost& GetVmHost() { return *g_host; }

}  // namespace sorvin
