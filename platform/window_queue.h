// The message queue of the main thread. Any thread may post; only the main thread removes and
// dispatches. Work that must run on the main thread (boxes, quitting) is handed over with
// RunOnMainThread and done while the main thread pumps.
#pragma once

#include <functional>

#include "platform/window.h"

namespace sorvin {

// Appends a record to the queue; safe from any thread.
void PostMessage(Window* window, uint32_t message, WParam wParam = 0, LParam lParam = 0);
void PostMessage(Message m);
// Posts the thread message kQuit with the code as wParam.
void PostQuitMessage(int code);

// Removes the oldest waiting record without blocking: first runs handed-over work, then pulls the
// window system's events, then takes a posted record (records posted before the pull come before
// the input it brings); with none waiting, a kPaint for an invalidated window, until it is validated. `modal`
// is passed to the event poll (see Window::PollEvents).
bool PeekMessage(Message& out, bool modal = false);

// Calls the record's window procedure (kPaint framed by BeginPaint/EndPaint). 0 for a thread
// message or a destroyed window.
LResult DispatchMessage(const Message& m);

// The thread that started the program.
bool IsMainThread();
// Runs fn on the main thread: at once when called there, else queued for the next pump while the
// caller waits. The main thread must keep pumping, or the caller waits for good.
void RunOnMainThread(const std::function<void()>& fn);

// Test aid: forget every waiting record and task.
void ClearMessageQueueForTesting();

}  // namespace sorvin
