// Programs started for the developer aids (the script compiler, the author's editor): an
// argument vector handed to the program as it is, never a command line for a shell, so no text
// of a file name can change what runs. The engine never waits for them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sorvin {

struct ChildCommand {
  // argv[0] is the program: a path when it holds a "/", else a name looked up in PATH. UTF-8.
  std::vector<std::string> argv;
  std::string working_folder;  // empty: the engine's current folder
};

// Runs on a watcher thread once the child has ended: its exit status, or -1 when a signal ended it.
using ChildExitHandler = std::function<void(int status)>;

// Starts the program with the engine's environment; descriptors other than the standard three
// are not inherited. The child is reaped by a watcher thread, which then calls `on_exit` (when
// given). False when the program could not be started (on_exit is then never called).
bool StartChildProcess(const ChildCommand& command, ChildExitHandler on_exit = {});

// Test seam: what StartChildProcess does instead (null restores the real start). Returns the
// previous one.
using ChildStarter = bool (*)(const ChildCommand& command, ChildExitHandler on_exit);
ChildStarter SetChildStarter(ChildStarter starter);

}  // namespace sorvin
