#include "vm/events/event_handlers.h"

#include <cstring>
#include <new>
#include <vector>

#include "vm/exec/script_thread.h"
#include "vm/objects/script_object.h"
#include "vm/values/stack_transfer.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

TEventHandler* g_head = nullptr;
TEventHandler* g_tail = nullptr;
bool g_lock = false;

void Unlink(TEventHandler* h) {
  if (h->prev)
    h->prev->next = h->next;
  else
    g_head = h->next;
  if (h->next)
    h->next->prev = h->prev;
  else
    g_tail = h->prev;
  delete h;
}

// Frees the nodes the predicate picks, taking the next link before each node goes.
template <typename Pred>
void ReleaseWhere(Pred pick) {
  if (g_lock) return;
  for (TEventHandler* h = g_head; h;) {
    TEventHandler* next = h->next;
    if (pick(*h)) Unlink(h);
    h = next;
  }
}

// The handler's code, found again by its object and function when the object was reloaded
// (or freed) since registration; null when neither exists any more.
uint8_t* ResolveHandler(TEventHandler& h) {
  TScriptObject* o = FindObjectByAddress(h.handler);
  if (o && std::strcmp(o->name, h.object) == 0 && FindFunctionInObject(*o, h.function) == h.handler)
    return h.handler;
  o = FindLoadedObject(h.object);
  uint8_t* p = o ? FindFunctionInObject(*o, h.function) : nullptr;
  if (p) h.handler = p;
  return p;
}

// Restores the thread that was current when the fire began, even when a fatal nesting error
// leaves through the quit function.
struct CurrentThreadGuard {
  TScriptThread* saved = CurrentThread();
  ~CurrentThreadGuard() { SwitchThread(IsThreadAlive(saved)); }
};

// A frame on the thread that runs the handler with copies of the values and their count; the
// result of a handler is always dropped.
void EnterHandler(TScriptThread* t, uint8_t* code, const std::vector<TValue>& values) {
  SwitchThread(t);
  t->frame().discard = 1;
  PushFrame(t);
  ReserveStackSlots(static_cast<int32_t>(values.size()) + 1);
  for (const TValue& v : values) {
    TValue copy;
    CopyValue(copy, v);
    PushValue(copy);
  }
  PushInt(static_cast<int32_t>(values.size()));
  TCallFrame& f = t->frame();
  f.base = f.top;
  f.code = code;
  f.code_begin = f.code_end = nullptr;
}

}  // namespace

TEventHandler* EventHandlerListHead() { return g_head; }

void AddEventHandler(uint32_t event_code, uint32_t function, bool first) {
  uint8_t* code = FindScriptFunction(function);
  TScriptObject* o = FindObjectByAddress(code);
  TScriptThread* t = CurrentThread();
  auto* h = new TEventHandler{};
  h->owner = t ? t->id : 0;
  h->code = event_code;
  h->handler = code;
  h->function = function;
  if (o) std::memcpy(h->object, o->name, sizeof h->object);
  if (first) {
    h->next = g_head;
    if (g_head)
      g_head->prev = h;
    else
      g_tail = h;
    g_head = h;
  } else {
    h->prev = g_tail;
    if (g_tail)
      g_tail->next = h;
    else
      g_head = h;
    g_tail = h;
  }
}

void RemoveEventHandler(uint32_t event_code, uint32_t function) {
  uint8_t* code = FindScriptFunction(function);
  TScriptThread* t = CurrentThread();
  int32_t owner = t ? t->id : 0;
  ReleaseWhere([&](TEventHandler& h) {
    return !h.keep && h.code == event_code && h.owner == owner && ResolveHandler(h) == code;
  });
}

void SetEventHandlerLock(bool on) { g_lock = on; }

void KeepEventHandlers() {
  for (TEventHandler* h = g_head; h; h = h->next) h->keep = 1;
}

void ReleaseTemporaryEventHandlers() {
  ReleaseWhere([](const TEventHandler& h) { return !h.keep; });
}

void ReleaseThreadEventHandlers(int32_t thread_id) {
  ReleaseWhere([&](const TEventHandler& h) { return !h.keep && h.owner == thread_id; });
}

void ReleaseEventAll() {
  for (TEventHandler* h = g_head; h; h = h->next) h->keep = 0;
  ReleaseWhere([](const TEventHandler&) { return true; });
}

void FireEvent(uint32_t event_code, int32_t n, bool push_result) {
  std::vector<TValue> values = TakeTopValues(n);
  if (push_result && CurrentThread()) PushInt(0);
  {
    CurrentThreadGuard guard;
    for (TEventHandler* h = g_head; h;) {
      TEventHandler* next = h->next;
      if (h->code == event_code) {
        TScriptThread* owner = FindThreadById(h->owner);
        uint8_t* code = ResolveHandler(*h);
        if (owner && code)
          EnterHandler(owner, code, values);
        else if (!owner && !g_lock && !h->keep)
          Unlink(h);
      }
      h = next;
    }
  }
  ReleaseTakenValues(values);
}

void FireEventInThread(uint32_t event_code, int32_t thread_id, int32_t n, bool push_result) {
  std::vector<TValue> values = TakeTopValues(n);
  if (push_result && CurrentThread()) PushInt(0);
  if (TScriptThread* t = FindThreadById(thread_id)) {
    CurrentThreadGuard guard;
    for (TEventHandler* h = g_tail; h; h = h->prev) {
      if (h->code != event_code) continue;
      if (uint8_t* code = ResolveHandler(*h)) EnterHandler(t, code, values);
    }
  }
  ReleaseTakenValues(values);
}

}  // namespace sorvin
