// Registering, removing and firing script events.
#include "host/crc32.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/events/event_handlers.h"
#include "vm/exec/script_thread.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

// Lets scripts attach functions to named events and fire those events. An event is known by the
// CRC-32 of its name and a function by its integer code, and removal takes the same pair as
// adding. Adding and removing return int 0 in the normal way, while the two firing calls manage
// the stack themselves and leave the remaining values to the handlers.
constexpr int32_t kCurrentThread = -1;

uint32_t EventCode(const TBuiltinCall& c, int k) { return Crc32String(ArgString(c, k)); }
uint32_t FunctionCode(const TBuiltinCall& c, int k) { return static_cast<uint32_t>(ArgInt(c, k)); }

int event_add(TBuiltinCall& c) {
  AddEventHandler(EventCode(c, 0), FunctionCode(c, 1), false);
  return ReturnInt(c, 0);
}

int event_add_first(TBuiltinCall& c) {
  AddEventHandler(EventCode(c, 0), FunctionCode(c, 1), true);
  return ReturnInt(c, 0);
}

int event_remove(TBuiltinCall& c) {
  RemoveEventHandler(EventCode(c, 0), FunctionCode(c, 1));
  return ReturnInt(c, 0);
}

// The values after the name go to the handlers; the call's own result is int 0 when kept.
int event_fire(TBuiltinCall& c) {
  uint32_t code = EventCode(c, 0);
  PopValue();
  FireEvent(code, c.argc - 1, !c.discard);
  return kBuiltinDone;
}

int event_fire_thread(TBuiltinCall& c) {
  int32_t id = ArgInt(c, 0);
  uint32_t code = EventCode(c, 1);
  // -1 stands for the calling thread and is replaced by its id; with no current thread it is
  // passed on as -1.
  if (id == kCurrentThread && CurrentThread()) id = CurrentThread()->id;
  // Both arguments have been read by now, so the pops lose nothing; of five arguments, three go to
  // the handlers.
  PopValue();
  PopValue();
  FireEventInThread(code, id, c.argc - 2, !c.discard);
  return kBuiltinDone;
}

constexpr TBuiltinRow kRows[] = {
    {0x078a756e, "event_add", TBuiltinKind::kNormal, "si", event_add},
    {0x1295bbda, "event_add_first", TBuiltinKind::kNormal, "si", event_add_first},
    {0xa93c9856, "event_remove", TBuiltinKind::kNormal, "si", event_remove},
    {0x76ee6c90, "event_fire", TBuiltinKind::kSelfManaging, "s*", event_fire},
    {0x29f1ac40, "event_fire_thread", TBuiltinKind::kSelfManaging, "is*", event_fire_thread},
};

}  // namespace

const TBuiltinFamily kEventBuiltins{"event", kRows};

}  // namespace sorvin
