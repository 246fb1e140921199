/*
 * Plays a game in a child process and reports how it ended. A fixture first writes a settings file
 * and an assembled start script into its own temporary folder, then forks the program with its
 * settings store, lock folder and standard error all pointed into that folder. Waiting polls the
 * child up to a deadline and then reads the log it left, so the log name must be the one given at
 * the start. Settings are read back from the same store, during the run or after it.
 */
#include "tests/app/engine_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/engine_builtins.h"
#include "platform/settings_store.h"
#include "tests/support/archive_writer.h"
#include "tests/support/assembler.h"

namespace sorvin::test {
namespace {

int g_serial = 0;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Scripts may call built-ins by name: the engine's own list gives their ids.
std::optional<uint32_t> EngineBuiltinId(std::string_view name) {
  for (const TBuiltinFamily* f : EngineBuiltinFamilies())
    for (const TBuiltinRow& r : f->rows)
      if (name == r.name) return r.id;
  return std::nullopt;
}

}  // namespace

GameFixture::GameFixture() {
  // The process id keeps titles apart between test programs running at once, the serial between
  // fixtures in one program.
  title_ = "AppTest" + std::to_string(::getpid()) + "_" + std::to_string(++g_serial);
  std::filesystem::create_directories(root_.Path("elsewhere"));
  std::filesystem::create_directories(root_.Path("runtime"));
}

void GameFixture::WriteGame(const std::string& start_asm, bool archive, const std::string& extra_env) {
  std::string env = "TITLEBAR " + title_ + "\nCLIENT_WIDTH 320\nCLIENT_HEIGHT 240\n" + extra_env;
  AsmOptions names;
  names.builtin_id = EngineBuiltinId;
  std::string object = AssembleOrFail(start_asm, names);
  if (archive) {
    std::filesystem::create_directories(root_.Path("game"));
    WriteArchiveFile(root_.Path("game/update.arc"), ArcVersion::kV2,
                     {{"sorvin.env", env}, {"start.sno", object}});
    return;
  }
  root_.Write("game/update/sorvin.env", env);
  root_.Write("game/update/start.sno", object);
}

pid_t GameFixture::Start(const std::string& cwd, const std::string& arg, const std::string& log_name) {
  std::string log = root_.Path(log_name);
  std::string config = root_.Path("config"), runtime = root_.Path("runtime");
  pid_t pid = ::fork();
  if (pid == 0) {
    // Truncated at each start, so the text read back is from the last run under this name.
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    // 120 and 121 tell a bad folder from a failed exec; _exit leaves the child without running the
    // exit handlers inherited from the test.
    if (::chdir(cwd.c_str()) != 0) ::_exit(120);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (arg.empty())
      ::execl(SORVEXEC_PATH, SORVEXEC_PATH, static_cast<char*>(nullptr));
    else
      ::execl(SORVEXEC_PATH, SORVEXEC_PATH, arg.c_str(), static_cast<char*>(nullptr));
    ::_exit(121);
  }
  return pid;
}

EngineRun GameFixture::Wait(pid_t pid, const std::string& log_name, int seconds) {
  EngineRun r;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  for (;;) {
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      r.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A child ended by a signal has no exit code, so the -1 stays, as it does after the time limit.
  if (!r.timed_out && WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  r.stderr_text = ReadAll(root_.Path(log_name));
  return r;
}

EngineRun GameFixture::Run(const std::string& cwd, const std::string& arg, int seconds) {
  return Wait(Start(cwd, arg, "run.log"), "run.log", seconds);
}

std::optional<std::string> GameFixture::Setting(const std::string& name) const {
  // The root is switched just for this read: the child's store lies under its XDG_CONFIG_HOME, and
  // the test's own process has to be pointed at it.
  SetSettingsRootForTesting(root_.Path("config") + "/sorvin");
  auto v = ReadSetting({"HKEY_CURRENT_USER", "Software", "SORVIN_SYSTEM", "SORVIN_RUNTIME"}, name);
  SetSettingsRootForTesting({});
  return v;
}

bool GameFixture::WaitForSetting(const std::string& name, const std::string& value, int seconds) const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    // A value not written yet is an empty optional, which equals no string, so the wait goes on.
    if (Setting(name) == value) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace sorvin::test
