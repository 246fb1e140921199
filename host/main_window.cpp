#include "host/main_window.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/exit.h"
#include "platform/sjis.h"
#include "platform/window_queue.h"

namespace sorvin {
namespace {

constexpr size_t kTitleBufferSize = 260;

Window* g_main_window = nullptr;
// Dense in registration order; the first null slot ends the table.
std::array<TWindowHook, kWindowHookSlots> g_hooks{};
int32_t g_hook_result = 0;
MessageSourcePoll g_source_poll = nullptr;

int HookCount() {
  return static_cast<int>(std::find(g_hooks.begin(), g_hooks.end(), nullptr) - g_hooks.begin());
}

}  // namespace

void SetMainWindow(Window* window) { g_main_window = window; }
Window* GetMainWindow() { return g_main_window; }

std::string GetMainWindowTitle() {
  if (!g_main_window) return std::string();
  return sjis::Cut(g_main_window->title(), kTitleBufferSize - 1);
}

int32_t AddWindowHook(TWindowHook hook) {
  int n = HookCount();
  if (!hook || n == kWindowHookSlots ||
      std::find(g_hooks.begin(), g_hooks.begin() + n, hook) != g_hooks.begin() + n)
    return 1;
  g_hooks[n] = hook;
  return 0;
}

int32_t RemoveWindowHook(TWindowHook hook) {
  int n = HookCount();
  auto it = std::find(g_hooks.begin(), g_hooks.begin() + n, hook);
  if (!hook || it == g_hooks.begin() + n) return 1;
  std::copy(it + 1, g_hooks.begin() + n, it);
  g_hooks[n - 1] = nullptr;
  return 0;
}

void SetHookResult(int32_t value) { g_hook_result = value; }

LResult MainWndProc(Window* window, uint32_t message, WParam wParam, LParam lParam) {
  // A hook may send a message to the window; the outer message keeps its own result.
  int32_t outer = g_hook_result;
  g_hook_result = 0;
  if (message == msg::kDestroy) PostQuitMessage(0);
  int32_t handled = 0;
  // A hook may add or remove hooks while it runs; the loop reads the table afresh each slot.
  for (int i = 0; i < kWindowHookSlots && g_hooks[i]; ++i)
    handled |= g_hooks[i](window, message, wParam, lParam);
  int32_t result = g_hook_result;
  g_hook_result = outer;
  if (handled) return result;
  return DefWindowProc(window, message, wParam, lParam);
}

MessageSourcePoll SetMessageSourcePoll(MessageSourcePoll poll) { return std::exchange(g_source_poll, poll); }

int32_t PumpMessages() {
  int32_t count = g_source_poll ? g_source_poll() : 0;
  Message m;
  while (PeekMessage(m)) {
    if (m.message == msg::kQuit) QuitProcess(static_cast<int>(static_cast<intptr_t>(m.wParam)));
    // Character messages come from the window system's text input, so there is nothing to translate.
    DispatchMessage(m);
    ++count;
  }
  return count;
}

void ResetMainWindowForTesting() {
  g_hooks.fill(nullptr);
  g_main_window = nullptr;
  g_hook_result = 0;
}

}  // namespace sorvin
