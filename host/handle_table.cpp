#include "host/handle_table.h"

#include "host/message_box.h"
#include "platform/exit.h"

namespace sorvin {
namespace {

// A fixed base keeps ids recognisable in debug output and far from small script integers.
constexpr THandle kFirstHandle = 0x00010001u;

}  // namespace

THandle THandleCounter::Next() {
  // Reusing an id would let a stale script value reach a new record; 4 billion records in one
  // run cannot happen in practice, so running out is treated as fatal.
  if (next_ == 0) {
    ShowFatalError("handle space exhausted");
    QuitProcess(-1);
  }
  return next_++;
}

THandleCounter& SharedHandles() {
  static THandleCounter counter(kFirstHandle);
  return counter;
}

}  // namespace sorvin
