// Cooperative script threads and their call frames. Threads live in one list, newest first;
// the current thread and frame are what the value helpers and the instructions work on.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "vm/exec/exec_context.h"
#include "vm/values/value.h"
#include "vm/values/var_table.h"

namespace sorvin {

struct TReadMark;

constexpr int32_t kMaxCallFrames = 256;

// The read-mark cache of a frame whose object has no read-mark record.
inline TReadMark* const kNoReadMark = reinterpret_cast<TReadMark*>(~uintptr_t{0});

struct TCallFrame {
  uint8_t* code;  // next instruction; none: the frame returns as soon as it runs
  int32_t base;   // base-1 holds the argument count, base-2 the first argument
  int32_t top;
  int32_t discard;  // the call this frame makes drops its result
  int32_t line;
  uint8_t* decide_target;
  uint8_t* cancel_target;
  uint8_t* aux_target;
  uint8_t* break_target;
  uint8_t* return_target;
  int32_t region[6];
  TReadMark* read_mark;  // null: not looked up yet; kNoReadMark: the object has none
  int32_t wait_until;    // 0 not waiting, -1 without a time limit
  int32_t wait_aux;
  // Bounds of the code the frame runs in, cached so that jumps and fetches are checked without a
  // lookup; they stay valid while replaced code is retired rather than freed.
  const uint8_t* code_begin;
  const uint8_t* code_end;
};

enum TThreadState : int32_t {
  kThreadRunning = 0,
  kThreadEnding = 1,
  kThreadOnReturn = 2,
  kThreadOnReturnDone = 3,
  kThreadRestarted = 4,
  kThreadToFree = -1,
};

struct TScriptThread {
  int32_t depth;
  int32_t id;
  TVarTable vars;
  TValueStack stack;
  TScriptThread* creator;  // cleared when the creator is freed
  TScriptThread* prev;
  TScriptThread* next;
  TCallFrame frames[kMaxCallFrames];
  void* font_styles;    // owned by the font code, freed through the reset hook
  void* click_regions;  // owned by the region code, likewise
  uint8_t* restart;
  int32_t state;
  int32_t pending_decide;
  int32_t pending_cancel;
  int32_t pending_aux;
  uint64_t serial;  // unique per record, so a freed and reallocated thread is never mistaken
  TCallFrame& frame() { return frames[depth]; }
};

// A thread as seen by a snapshot: valid only while its serial is still alive.
struct TThreadRef {
  TScriptThread* thread;
  uint64_t serial;
};

// Releases what other parts hang on a thread (font styles, click regions, event handlers).
// Every reset runs the hooks in registration order; each part registers its own at start-up.
using ThreadResetHook = void (*)(TScriptThread& thread);
// A hook already registered is not added twice, so a repeated start-up changes nothing.
void AddThreadResetHook(ThreadResetHook hook);
void RemoveThreadResetHook(ThreadResetHook hook);
// Test aid: no hooks.
void ClearThreadResetHooks();

// id -1: a new id from the counter.
TScriptThread* CreateScriptThread(int32_t id);
void ResetThread(TScriptThread* t);
// Children lose their creator link and, when still running, end with it (state 1). When the
// thread is current there is no current thread afterwards.
void FreeThread(TScriptThread* t);
void FreeAllThreads();
TScriptThread* SwitchThread(TScriptThread* t);
TScriptThread* CurrentThread();
TCallFrame* CurrentFrame();
// Points the value helpers at the current thread's current frame (after a depth change).
void SyncExecContext();

TScriptThread* GetThreadListHead();
int32_t GetThreadCount();
TScriptThread* IsThreadAlive(const TScriptThread* t);
TScriptThread* IsThreadAlive(const TThreadRef& ref);
TScriptThread* FindThreadById(int32_t id);
// Newest first; each caller owns its snapshot.
// Into the caller's buffer, which keeps its storage from tick to tick.
void SnapshotThreads(std::vector<TThreadRef>& out);
bool PropagateThreadEnds();

// The frame opened above `below`: it starts at below's top with below's code position, line and
// code bounds, and everything else cleared. Field by field, as a memset of the record becomes a
// string instruction with a slow start on every call; the size check stops a new field from
// being left out.
// InitFrameAt takes the base from a register, so the just-written top of `below` is not read back.
inline void InitFrameAt(TCallFrame& f, const TCallFrame& below, int32_t base) {
  static_assert(sizeof(TCallFrame) == 120, "InitFrameAt sets every field");
  f.code = below.code;
  f.base = f.top = base;
  f.discard = 0;
  f.line = below.line;
  f.decide_target = f.cancel_target = f.aux_target = f.break_target = f.return_target = nullptr;
  for (int32_t& w : f.region) w = 0;
  f.read_mark = nullptr;
  f.wait_until = f.wait_aux = 0;
  f.code_begin = below.code_begin;
  f.code_end = below.code_end;
}
inline void InitFrameAbove(TCallFrame& f, const TCallFrame& below) { InitFrameAt(f, below, below.top); }

// Fatal box and exit(-1) at the 256th push.
void PushFrame(TScriptThread* t);
// n when the frame holds that many values above its base, else reported and 0: a callee given
// a larger count would release the caller's own slots on return.
int32_t CheckedArgCount(const TCallFrame& f, int32_t n);
void CallScriptFunction(uint32_t name, int32_t argc);
// The thread_create built-in (child: thread_create_child); pushes the new id (0 on error).
int StartScriptThread(int32_t argc, bool child = false);

// Test aid: the id counter as after seeding (0: seed again on the next creation).
void SetThreadIdCounterForTesting(uint32_t next, bool wrapped = false);

}  // namespace sorvin
