/*
 * Ends the process by draining a stack of handlers and then calling the quit function. A handler
 * registered by a running one goes on top and runs next.
 */
#include "platform/exit.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace sorvin {
namespace {

std::mutex g_mutex;
std::vector<ExitHandler>& Handlers() {
  static std::vector<ExitHandler> handlers;
  return handlers;
}
QuitFunction g_quit = nullptr;

}  // namespace

void AtExit(ExitHandler handler) {
  std::lock_guard lock(g_mutex);
  Handlers().push_back(handler);
}

void RunExitHandlers() {
  for (;;) {
    ExitHandler h;
    {
      std::lock_guard lock(g_mutex);
      if (Handlers().empty()) return;
      h = Handlers().back();
      // Removed before the call, so a handler that calls QuitProcess is not run again.
      Handlers().pop_back();
    }
    h();  // outside the lock: a handler may register or quit itself
  }
}

void QuitProcess(int code) {
  RunExitHandlers();
  // If the installed function returns, std::exit still ends the process.
  if (g_quit) g_quit(code);
  std::exit(code);
}

QuitFunction SetQuitFunction(QuitFunction fn) {
  QuitFunction old = g_quit;
  g_quit = fn;
  return old;
}

void ClearExitHandlersForTesting() {
  std::lock_guard lock(g_mutex);
  Handlers().clear();
}

}  // namespace sorvin
