// The streaming thread never shows a box: its errors wait here and the main thread shows them
// when it handles the message the thread posts to the main window (or at the next reset).
#include <deque>
#include <mutex>

#include "host/main_window.h"
#include "host/message_box.h"
#include "platform/messages.h"
#include "platform/window_queue.h"
#include "sound/stream_work.h"

namespace sorvin {
namespace {

constexpr uint32_t kStreamErrorMessage = msg::kApp + 0x5E0;

std::mutex g_errors_lock;
std::deque<std::string> g_errors;

int32_t StreamErrorHook(Window*, uint32_t message, WParam, LParam) {
  if (message != kStreamErrorMessage) return 0;
  ShowQueuedStreamErrors();
  return 1;
}

}  // namespace

void QueueStreamError(std::string text) {
  {
    std::lock_guard<std::mutex> lock(g_errors_lock);
    g_errors.push_back(std::move(text));
  }
  if (Window* w = GetMainWindow()) PostMessage(w, kStreamErrorMessage);
}

void ShowQueuedStreamErrors() {
  for (;;) {
    std::string text;
    {
      std::lock_guard<std::mutex> lock(g_errors_lock);
      if (g_errors.empty()) return;
      text = std::move(g_errors.front());
      g_errors.pop_front();
    }
    ShowError("%s", text.c_str());
  }
}

void InstallStreamErrorHook() { AddWindowHook(StreamErrorHook); }

}  // namespace sorvin
