/*
 * Keeps the one current host pointer, which is never null because passing null puts a static
 * do-nothing host back in place.
 */
#include "vm/dispatch/builtin_host.h"

namespace sorvin {
namespace {

BuiltinHost g_null_host;
BuiltinHost* g_host = &g_null_host;

}  // namespace

void BuiltinHost::EndProgram() {}

BuiltinHost* SetBuiltinHost(BuiltinHost* host) {
  BuiltinHost* old = g_host;
  g_host = host ? host : &g_null_host;
  return old;
}

BuiltinHost& GetBuiltinHost() { return *g_host; }

}  // namespace sorvin
