/*
 * Keeps a list of the existing windows and delivers messages to their procedures by direct calls.
 * Constructor and destructor maintain the list, which the paint search and the event poll walk in
 * creation order. By default Alt+F4 leads to kSysCommand, then kClose, then DestroyWindow, and a
 * window's procedure can step in at either message.
 */
#include "platform/window.h"

#include <algorithm>
#include <vector>

namespace sorvin {
namespace {
std::vector<Window*>& LiveWindows() {
  // Built on first use, so a window constructed during static start-up finds it ready.
  static std::vector<Window*> windows;
  return windows;
}
}  // namespace

Window::Window(WindowProc proc, std::string title_cp932) : proc_(proc), title_(std::move(title_cp932)) {
  LiveWindows().push_back(this);
}

Window::~Window() {
  auto& w = LiveWindows();
  w.erase(std::remove(w.begin(), w.end(), this), w.end());
}

void DestroyWindow(Window* window) {
  if (!window || window->destroyed_) return;
  // Sent before the flag is set, since SendMessage delivers nothing to a destroyed window.
  SendMessage(window, msg::kDestroy);
  window->destroyed_ = true;
  window->ReleaseScreen();
}

LResult SendMessage(Window* window, uint32_t message, WParam wParam, LParam lParam) {
  if (!window || window->destroyed() || !window->proc()) return 0;
  return window->proc()(window, message, wParam, lParam);
}

LResult DefWindowProc(Window* window, uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case msg::kClose:
      DestroyWindow(window);
      return 0;
    case msg::kSysKeyDown:
      if (wParam == vk::kF4) SendMessage(window, msg::kSysCommand, msg::kScClose, 0);
      return 0;
    case msg::kSysCommand:
      // Screen saver and monitor power-off are refused while the game runs.
      if ((wParam & 0xFFF0) == msg::kScClose) SendMessage(window, msg::kClose);
      return 0;
    default:
      return 0;
  }
}

Window* FirstInvalidWindow() {
  for (Window* w : LiveWindows())
    if (w->invalid() && !w->destroyed()) return w;
  return nullptr;
}

void PollWindowEvents(bool modal) {
  // A copy: a poll may open or close windows.
  std::vector<Window*> windows = LiveWindows();
  for (Window* w : windows)
    if (!w->destroyed()) w->PollEvents(modal);
}

}  // namespace sorvin
