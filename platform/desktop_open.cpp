/*
 * Starts the opener with the target as its only argument, then leaves a detached thread to wait
 * for it, so that it does not linger as a zombie.
 */
#include "platform/desktop_open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace sorvin {
namespace {
std::string g_opener;
}  // namespace

bool OpenWithDesktop(std::string_view target_utf8) {
  std::string program = g_opener.empty() ? "xdg-open" : g_opener;
  // argv needs mutable, null-terminated text, which a string_view does not promise.
  std::string target(target_utf8);
  char* argv[] = {program.data(), target.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

std::string SetDesktopOpenerProgram(std::string program) {
  std::string old = std::move(g_opener);
  g_opener = std::move(program);
  return old;
}

}  // namespace sorvin
