#include "graphics/pages/handle_table.h"

#include "host/message_box.h"
#include "platform/exit.h"

namespace sorvin {
namespace {

// A fixed base keeps ids recognisable in debug output and far from small script integers.
constexpr THandle kFirstHandle = 0x00010001u;
THandle g_next = kFirstHandle;

}  // namespace

THandle AllocateSharedHandle() {
  // Reusing an id would let a stale script value reach a new record; 4 billion records in one
  // run cannot happen in practice, so running out is treated as fatal.
  if (g_next == 0) {
    ShowFatalError("handle space exhausted");
    QuitProcess(-1);
  }
  return g_next++;
}

void ResetSharedHandlesForTesting() { g_next = kFirstHandle; }

}  // namespace sorvin
