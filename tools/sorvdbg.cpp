// sorvdbg: a command-line debugger for sorvexec.
//   sorvdbg [--break OBJECT:LINE]... [--read NAME]... [--set NAME=INT]... ENGINE [ARG...]
// Starts ENGINE with ARG... and "/DEBUG:N", sets the breakpoints, and at every break prints
// the place and the variables asked for, makes the changes and continues. Exits with the
// engine's exit code.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/debugger_client.h"

// Runs an engine as a child process and drives it over a debug channel until it stops reporting
// breaks. The command line is split into breakpoints, names to read, values to set and the
// engine's own command, which gains the debug switch as its last argument. Breakpoints are added
// after the ready handshake and before Resume; from then on each break is printed, read, changed
// and continued in that order. At the end the child is waited for and its exit code is passed on.
extern char** environ;

namespace {

using namespace sorvin;
using namespace sorvin::dbg;

constexpr int kWaitMs = 60000;

struct Options {
  std::vector<std::pair<std::string, int32_t>> breaks;
  std::vector<std::string> reads;
  std::vector<std::pair<std::string, int32_t>> sets;
  std::vector<std::string> engine;
};

// Splits at the last separator, so the name may contain one itself: "a:b:12" gives "a:b" and 12.
// An empty name, an empty number or characters after the digits return false and leave out
// unchanged.
bool SplitAt(const std::string& s, char sep, std::pair<std::string, int32_t>& out) {
  size_t at = s.rfind(sep);
  if (at == std::string::npos || at == 0 || at + 1 == s.size()) return false;
  char* end = nullptr;
  long n = std::strtol(s.c_str() + at + 1, &end, 10);
  if (*end) return false;
  out = {s.substr(0, at), static_cast<int32_t>(n)};
  return true;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  int i = 1;
  // Flags end at the first argument without leading dashes or at a bare "--", which is skipped so
  // that an engine name starting with dashes can follow.
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    std::string flag = argv[i];
    if (flag == "--") {
      ++i;
      break;
    }
    if (i + 1 >= argc) return false;
    std::string value = argv[++i];
    std::pair<std::string, int32_t> pair;
    if (flag == "--break" && SplitAt(value, ':', pair))
      o.breaks.push_back(pair);
    else if (flag == "--set" && SplitAt(value, '=', pair))
      o.sets.push_back(pair);
    else if (flag == "--read")
      o.reads.push_back(value);
    else
      return false;
  }
  for (; i < argc; ++i) o.engine.push_back(argv[i]);
  return !o.engine.empty();
}

void PrintVariable(DebuggerClient& client, const std::string& name) {
  std::optional<TDebugValueRecord> v = client.ReadVariable(name);
  if (!v) {
    std::printf("  %s: absent\n", name.c_str());
    return;
  }
  // For type 2 the payload is not the text but what ReadString needs to fetch it; a failed fetch
  // prints "?".
  if (v->type == 2) {
    std::optional<std::string> text = client.ReadString(v->payload);
    std::printf("  %s = \"%s\"\n", name.c_str(), text ? text->c_str() : "?");
  } else {
    std::printf("  %s = %d (type %d)\n", name.c_str(), static_cast<int32_t>(v->payload), v->type);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(
        stderr,
        "usage: sorvdbg [--break OBJECT:LINE]... [--read NAME]... [--set NAME=INT]... ENGINE [ARG...]\n");
    return 2;
  }
  int engine_fd = -1;
  std::unique_ptr<DebuggerClient> client = DebuggerClient::ForNewEngine(&engine_fd);
  if (!client) {
    std::perror("socketpair");
    return 2;
  }
  o.engine.push_back(DebuggerClient::DebugSwitch(engine_fd));
  std::vector<char*> args;
  // These pointers lead into the strings of o.engine, so the debug switch has to be appended
  // before this and the vector left alone until the spawn.
  for (std::string& a : o.engine) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
    std::perror(args[0]);
    return 2;
  }
  ::close(engine_fd);
  if (client->WaitForReady(kWaitMs)) {
    for (const auto& [object, line] : o.breaks)
      if (!client->AddBreakpoint(object, line))
        std::fprintf(stderr, "breakpoint %s:%d refused\n", object.c_str(), line);
    client->Resume();
    // The first line breaks after the handshake; every break then continues.
    while (std::optional<TDebugBreakRecord> b = client->WaitForBreak(kWaitMs)) {
      std::printf("break %s(%d)\n", b->object_name.c_str(), b->line);
      for (const std::string& name : o.reads) PrintVariable(*client, name);
      for (const auto& [name, value] : o.sets)
        if (!client->SetIntVariable(name, value)) std::printf("  %s: not set\n", name.c_str());
      // Output to a pipe is block-buffered, so without the flush a reader would see the break long
      // after the engine has moved on.
      std::fflush(stdout);
      if (!client->Continue()) break;
    }
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return 2;
  // A child ended by a signal has no exit code and gives 2, like the start-up failures above.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
