/*
 * Starts a program with posix_spawn and hands its pid to a detached thread that waits for it and
 * reports the exit code. StartChildProcess goes through a replaceable function pointer, so an
 * installed starter takes over everything, the watcher included.
 */
#include "platform/child_process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace sorvin {
namespace {

bool SpawnAndWatch(const ChildCommand& command, ChildExitHandler on_exit) {
  if (command.argv.empty() || command.argv[0].empty()) return false;
  // The spawn call wants mutable char pointers; they point into this copy, which must not change
  // until that call returns.
  std::vector<std::string> args = command.argv;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  bool ready = posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
  if (ready && !command.working_folder.empty())
    ready = posix_spawn_file_actions_addchdir_np(&actions, command.working_folder.c_str()) == 0;
  pid_t pid = 0;
  // Stays -1 when a file action could not be added, so that case returns false just as a failed
  // spawn does.
  int failed = -1;
  if (ready) {
    const char* program = argv[0];
    bool has_folder = command.argv[0].find('/') != std::string::npos;
    failed = has_folder ? posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ)
                        : posix_spawnp(&pid, program, &actions, nullptr, argv.data(), environ);
  }
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  std::thread([pid, on_exit = std::move(on_exit)] {
    int status = 0;
    pid_t got = 0;
    do {
      // A signal may interrupt the wait; without the retry the handler would get -1 while the
      // child still runs.
      got = waitpid(pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    int code = got == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (on_exit) on_exit(code);
  }).detach();
  return true;
}

ChildStarter g_starter = SpawnAndWatch;

}  // namespace

bool StartChildProcess(const ChildCommand& command, ChildExitHandler on_exit) {
  return g_starter(command, std::move(on_exit));
}

ChildStarter SetChildStarter(ChildStarter starter) {
  ChildStarter old = g_starter;
  g_starter = starter ? starter : SpawnAndWatch;
  return old;
}

}  // namespace sorvin
