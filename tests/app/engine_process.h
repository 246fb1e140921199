// Runs sorvexec on a fixture game folder in a child process, headless and with its own settings
// store and lock folder, and waits for it with a time limit.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "tests/support/temp_folder.h"

namespace sorvin::test {

struct EngineRun {
  int exit_code = -1;  // -1 when it was killed or did not end in time
  bool timed_out = false;
  std::string stderr_text;
};

class GameFixture {
 public:
  GameFixture();
  // sorvin.env with a title unique to the fixture (and the extra lines) and start.sno from the
  // source, in the folder update/ (development mode) or in the archive update.arc (product mode).
  void WriteGame(const std::string& start_asm, bool archive = false, const std::string& extra_env = "");
  const std::string& title() const { return title_; }
  std::string game() const { return root_.Path("game"); }
  std::string elsewhere() const { return root_.Path("elsewhere"); }
  std::string Path(const std::string& rel) const { return root_.Path(rel); }

  // Starts the program with cwd and one argument (empty: none); returns its pid.
  pid_t Start(const std::string& cwd, const std::string& arg, const std::string& log_name);
  EngineRun Wait(pid_t pid, const std::string& log_name, int seconds = 60);
  EngineRun Run(const std::string& cwd, const std::string& arg, int seconds = 60);

  // A value of the engine's settings key as this run's store holds it.
  std::optional<std::string> Setting(const std::string& name) const;
  // Waits until the value reads `value`; false after the time limit.
  bool WaitForSetting(const std::string& name, const std::string& value, int seconds = 60) const;

 private:
  TempFolder root_;
  std::string title_;
};

}  // namespace sorvin::test
