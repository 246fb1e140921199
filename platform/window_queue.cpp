/*
 * Joins tasks from other threads, window-system events and posted records into one pump on the
 * main thread. PeekMessage gives out one record at a time, and DispatchMessage delivers it. One
 * mutex guards both queues and is not held while a task, a poll or a window procedure runs, so
 * those may post messages themselves.
 */
#include "platform/window_queue.h"

#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace sorvin {
namespace {

// Lives on the stack of the thread waiting in RunOnMainThread. The queue holds only its address,
// so it must not be touched once its promise is fulfilled.
struct Task {
  std::function<void()> fn;
  std::promise<void> done;
};

std::mutex g_mutex;
std::deque<Message> g_queue;
std::deque<Task*> g_tasks;
std::thread::id g_main_thread = std::this_thread::get_id();  // static start-up runs on main

void RunPendingTasks() {
  // Tasks are taken one by one, so one added while another runs is still done in this call.
  for (;;) {
    Task* t;
    {
      std::lock_guard lock(g_mutex);
      if (g_tasks.empty()) return;
      t = g_tasks.front();
      g_tasks.pop_front();
    }
    try {
      t->fn();
      t->done.set_value();
    } catch (...) {
      // The waiting thread sees the failure (a test's quit exception, for one).
      t->done.set_exception(std::current_exception());
    }
  }
}

}  // namespace

void PostMessage(Message m) {
  std::lock_guard lock(g_mutex);
  g_queue.push_back(std::move(m));
}

void PostMessage(Window* window, uint32_t message, WParam wParam, LParam lParam) {
  PostMessage(Message{window, message, wParam, lParam, nullptr});
}

void PostQuitMessage(int code) {
  PostMessage(nullptr, msg::kQuit, static_cast<WParam>(static_cast<intptr_t>(code)), 0);
}

bool PeekMessage(Message& out, bool modal) {
  RunPendingTasks();
  PollWindowEvents(modal);
  {
    std::lock_guard lock(g_mutex);
    if (!g_queue.empty()) {
      out = std::move(g_queue.front());
      g_queue.pop_front();
      return true;
    }
  }
  // Painting comes last, after every posted record, as a window system orders it.
  if (Window* w = FirstInvalidWindow()) {
    out = Message{w, msg::kPaint, 0, 0, nullptr};
    return true;
  }
  return false;
}

LResult DispatchMessage(const Message& m) {
  Window* w = m.window;
  if (!w || w->destroyed() || !w->proc()) return 0;
  if (m.message != msg::kPaint) return w->proc()(w, m.message, m.wParam, m.lParam);
  // Cleared before the procedure runs, so an Invalidate made while painting asks for another
  // kPaint instead of being lost.
  w->Validate();
  w->BeginPaint();
  LResult r = w->proc()(w, m.message, m.wParam, m.lParam);
  w->EndPaint();
  return r;
}

bool IsMainThread() { return std::this_thread::get_id() == g_main_thread; }

void RunOnMainThread(const std::function<void()>& fn) {
  // Queueing here would wait for a pump that this very thread is blocking.
  if (IsMainThread()) {
    fn();
    return;
  }
  Task task{fn, {}};
  std::future<void> done = task.done.get_future();
  {
    std::lock_guard lock(g_mutex);
    g_tasks.push_back(&task);
  }
  done.get();  // rethrows what the task threw
}

void ClearMessageQueueForTesting() {
  std::lock_guard lock(g_mutex);
  g_queue.clear();
  // Releases the waiting callers as if their tasks had run; otherwise they would wait for good.
  for (Task* t : g_tasks) t->done.set_value();
  g_tasks.clear();
}

}  // namespace sorvin
