// Script event handlers: one list of registrations, each entering its handler function as a new
// frame on its owner thread when its event fires. Handlers registered while the game initialises
// are kept for the whole process; later ones live for one run, or until their thread resets.
#pragma once

#include <cstdint>

namespace sorvin {

struct TEventHandler {
  int32_t owner;     // id of the registering thread (0 is the main thread of every run)
  int32_t keep;      // 1: survives run starts and thread resets
  uint32_t code;     // Crc32String of the event name as the script wrote it
  uint8_t* handler;  // the handler function's code
  TEventHandler* prev;
  TEventHandler* next;
  // Where the handler came from, so that it is found again after its object was reloaded.
  uint32_t function;  // the function's name code
  char object[128];   // the object's name
};

// Head first; no limit and no duplicate check.
TEventHandler* EventHandlerListHead();

// Appends (or, first, inserts at the head) a temporary node owned by the current thread for the
// function that FindScriptFunction finds for the code.
void AddEventHandler(uint32_t event_code, uint32_t function, bool first);
// Frees the current thread's temporary nodes of the event whose handler is the function.
void RemoveEventHandler(uint32_t event_code, uint32_t function);

// While the lock is set nothing is freed: the release steps are skipped.
void SetEventHandlerLock(bool on);
void KeepEventHandlers();
void ReleaseTemporaryEventHandlers();
void ReleaseThreadEventHandlers(int32_t thread_id);
// Clears every keep flag and frees every node (unless locked).
void ReleaseEventAll();

// Moves the n topmost values of the current frame off the stack, pushes int 0 when push_result
// is set, and enters every handler of the code on its owner thread with copies of the values:
// walked head to tail, so on one thread the node nearest the tail runs first. A node whose
// owner has ended is freed (unless locked or kept).
void FireEvent(uint32_t event_code, int32_t n, bool push_result);
// The same onto one thread, for every node of the code whoever registered it, walked tail to
// head so that the handlers run head first. No such thread: nothing is entered or freed.
void FireEventInThread(uint32_t event_code, int32_t thread_id, int32_t n, bool push_result);

}  // namespace sorvin
