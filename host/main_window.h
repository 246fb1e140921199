// The main window: its handle, its title, the hook table through which every subsystem sees
// window messages, the window procedure that runs them, and the message pump.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window.h"

namespace sorvin {

// Nonzero when the hook handled the message.
using TWindowHook = int32_t (*)(Window* window, uint32_t message, WParam wParam, LParam lParam);

constexpr int kWindowHookSlots = 256;

void SetMainWindow(Window* window);
Window* GetMainWindow();  // null before creation
// The main window's current title (CP932, at most 259 bytes); "" without a window.
std::string GetMainWindowTitle();

// 0 when appended; 1 when the hook is in the table already or the table is full.
int32_t AddWindowHook(TWindowHook hook);
// 0 when removed (later hooks move up a slot); 1 when it was not in the table.
int32_t RemoveWindowHook(TWindowHook hook);
// The result MainWndProc returns for the message being handled, when some hook handled it.
void SetHookResult(int32_t value);

// The main window's procedure: every hook sees every message, in registration order.
LResult MainWndProc(Window* window, uint32_t message, WParam wParam, LParam lParam);

// Handles every waiting message without blocking and returns their number. A waiting quit
// message ends the process at once with its code (exit handlers run). Main thread only.
int32_t PumpMessages();

// A source of messages from outside the window system (the debugger link), polled first by every
// pump: it handles what waits without blocking and returns how many. Null: none. Returns the
// previous one.
using MessageSourcePoll = int32_t (*)();
MessageSourcePoll SetMessageSourcePoll(MessageSourcePoll poll);

// Test aid: empties the hook table and forgets the main window.
void ResetMainWindowForTesting();

}  // namespace sorvin
