/*
 * Keeps the doubly linked list of script threads, their ids and serials, and the one current
 * thread. Creating a thread links it at the head but does not make it current; SwitchThread does
 * that and points the value helpers at its frame. Loops that may free threads take a snapshot and
 * look each entry up by serial, which works even after the record is gone. Freeing resets the
 * thread first, so its stack values and whatever the hooks release go before the record.
 */
#include "vm/exec/script_thread.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/message_box.h"
#include "platform/random.h"

namespace sorvin {
namespace {

TScriptThread* g_head = nullptr;
TScriptThread* g_tail = nullptr;
int32_t g_count = 0;
TScriptThread* g_current = nullptr;
uint32_t g_id_counter = 0;  // 0: not seeded yet
bool g_id_wrapped = false;
uint64_t g_next_serial = 1;
// One bit per serial ever given out, set while its thread lives: the turn loop asks for every
// thread several times a tick.
std::vector<uint64_t> g_live_serials;

// Serial 70 is bit 6 of word 1. Serials start at 1, so a zeroed reference is never alive.
void SetSerialLive(uint64_t serial, bool live) {
  size_t word = static_cast<size_t>(serial >> 6);
  if (word >= g_live_serials.size()) g_live_serials.resize(word + 1, 0);
  uint64_t bit = uint64_t{1} << (serial & 63);
  g_live_serials[word] = live ? g_live_serials[word] | bit : g_live_serials[word] & ~bit;
}
std::vector<ThreadResetHook> g_reset_hooks;

int32_t NextCounterValue() {
  uint32_t id = g_id_counter++;
  // 0xFFFFFFFD is the last value handed out before the counter returns to 1. That keeps out -1,
  // which asks for a new id, and 0, which means not seeded.
  if (g_id_counter == 0xFFFFFFFEu) {
    g_id_counter = 1;
    g_id_wrapped = true;
  }
  return static_cast<int32_t>(id);
}

int32_t NewThreadId() {
  if (g_id_counter == 0) {
    g_id_counter = static_cast<uint32_t>(EngineRand() % 16386) << 16;
    if (g_id_counter == 0) g_id_counter = 1;
  }
  if (!g_id_wrapped) return NextCounterValue();
  // After the wrap ids still held by threads are skipped; the list is far shorter than the space.
  for (;;) {
    int32_t id = NextCounterValue();
    if (!FindThreadById(id)) return id;
  }
}

void InitFrames(TScriptThread& t) {
  std::memset(t.frames, 0, sizeof t.frames);
  t.depth = 0;
  // Slot 0 stays below the base because base-1 is where a frame's argument count lies.
  t.frames[0].base = t.frames[0].top = 1;
}

}  // namespace

void AddThreadResetHook(ThreadResetHook hook) {
  if (hook && std::find(g_reset_hooks.begin(), g_reset_hooks.end(), hook) == g_reset_hooks.end())
    g_reset_hooks.push_back(hook);
}

void RemoveThreadResetHook(ThreadResetHook hook) { std::erase(g_reset_hooks, hook); }

void ClearThreadResetHooks() { g_reset_hooks.clear(); }

void SetThreadIdCounterForTesting(uint32_t next, bool wrapped) {
  g_id_counter = next;
  g_id_wrapped = wrapped;
}

TScriptThread* CreateScriptThread(int32_t id) {
  auto* t = static_cast<TScriptThread*>(CheckedMalloc(sizeof(TScriptThread)));
  std::memset(static_cast<void*>(t), 0, sizeof *t);
  t->id = id == -1 ? NewThreadId() : id;
  InitVarTable(t->vars);
  InitValueStack(t->stack);
  InitFrames(*t);
  t->serial = g_next_serial++;
  SetSerialLive(t->serial, true);
  t->next = g_head;
  if (g_head) g_head->prev = t;
  g_head = t;
  if (!g_tail) g_tail = t;
  ++g_count;
  return t;
}

void ResetThread(TScriptThread* t) {
  // One pass up to the deepest frame's top covers the values of the frames below it too.
  int32_t top = t->frames[t->depth].top;
  for (int32_t k = 0; k < top && k < t->stack.capacity; ++k) ReleaseValue(t->stack.slots[k]);
  // The hooks run before the two pointers are cleared, as they free through them.
  for (size_t k = 0; k < g_reset_hooks.size(); ++k) g_reset_hooks[k](*t);
  t->font_styles = nullptr;
  t->click_regions = nullptr;
  t->state = kThreadRunning;
  InitFrames(*t);
  t->stack.slots[0] = TValue{};
  if (t == g_current) SyncExecContext();
}

void FreeThread(TScriptThread* t) {
  ResetThread(t);
  for (TScriptThread* c = g_head; c; c = c->next) {
    if (c->creator != t) continue;
    c->creator = nullptr;
    // Marked here because PropagateThreadEnds finds ending children through the creator link,
    // which is now gone.
    if (c->state == kThreadRunning) c->state = kThreadEnding;
  }
  FreeVarTable(t->vars);
  if (t->prev)
    t->prev->next = t->next;
  else
    g_head = t->next;
  if (t->next)
    t->next->prev = t->prev;
  else
    g_tail = t->prev;
  --g_count;
  FreeValueStack(t->stack, 1);
  SetSerialLive(t->serial, false);
  if (t == g_current) {
    g_current = nullptr;
    SetExecContext(TExecContext{});
  }
  std::free(t);
}

void FreeAllThreads() {
  while (g_head) FreeThread(g_head);
}

void SyncExecContext() {
  if (!g_current) {
    SetExecContext(TExecContext{});
    return;
  }
  TCallFrame& f = g_current->frame();
  SetExecContext(TExecContext{&g_current->stack, &g_current->vars, &f.base, &f.top, &f.code});
}

TScriptThread* SwitchThread(TScriptThread* t) {
  TScriptThread* old = g_current;
  g_current = t;
  SyncExecContext();
  return old;
}

TScriptThread* CurrentThread() { return g_current; }
TCallFrame* CurrentFrame() { return g_current ? &g_current->frame() : nullptr; }
TScriptThread* GetThreadListHead() { return g_head; }
int32_t GetThreadCount() { return g_count; }

TScriptThread* IsThreadAlive(const TScriptThread* t) {
  // Compares addresses only, so a new thread at a freed thread's address passes as the old one;
  // TThreadRef tells them apart.
  for (TScriptThread* p = g_head; p; p = p->next) {
    if (p == t) return p;
  }
  return nullptr;
}

TScriptThread* IsThreadAlive(const TThreadRef& ref) {
  size_t word = static_cast<size_t>(ref.serial >> 6);
  bool live = word < g_live_serials.size() && (g_live_serials[word] >> (ref.serial & 63)) & 1;
  return live ? ref.thread : nullptr;
}

TScriptThread* FindThreadById(int32_t id) {
  for (TScriptThread* t = g_head; t; t = t->next) {
    if (t->id == id) return t;
  }
  return nullptr;
}

void SnapshotThreads(std::vector<TThreadRef>& out) {
  out.clear();
  for (TScriptThread* t = g_head; t; t = t->next) out.push_back(TThreadRef{t, t->serial});
}

bool PropagateThreadEnds() {
  bool any = false;
  // The list runs newest first, so an end can take more than one call to travel down. If A made B,
  // B made C and A ends, C is visited while B still counts as running; B is marked in this call,
  // and C follows later through B's new state or when B is freed.
  for (TScriptThread* t = g_head; t; t = t->next) {
    if (t->state == kThreadRunning && t->creator && t->creator->state != kThreadRunning) {
      t->state = kThreadEnding;
    }
    if (t->state != kThreadRunning) any = true;
  }
  return any;
}

}  // namespace sorvin
