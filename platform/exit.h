// Process exit in one place: exit handlers run in reverse order of registration, then the quit
// function ends the process. Tests install a quit function that throws, so code that ends the
// process can be exercised without losing the test program.
#pragma once

#include <stdexcept>

namespace sorvin {

using ExitHandler = void (*)();
using QuitFunction = void (*)(int code);

// Registers a handler to run at process end. A handler registered twice runs twice.
void AtExit(ExitHandler handler);

// Runs every registered handler once, newest first, and forgets them.
void RunExitHandlers();

// Runs the exit handlers and ends the process with the code (through the quit function).
[[noreturn]] void QuitProcess(int code);

// Replaces the quit function; nullptr restores the default (std::exit). Returns the previous one.
QuitFunction SetQuitFunction(QuitFunction fn);

// Thrown by the test quit function (tests/support) so that tests can catch a process end.
struct QuitCalled : std::runtime_error {
  explicit QuitCalled(int c) : std::runtime_error("process quit"), code(c) {}
  int code;
};

// Test aid: drops all registered handlers without running them.
void ClearExitHandlersForTesting();

}  // namespace sorvin
