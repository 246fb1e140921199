// Assembled programs calling built-ins by name through the real dispatcher: the VM families
// and a small test family registered, a scenario folder for the objects that `call` and its
// kin load, a recording built-in host, scripted boxes and a throwing quit.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scripted_boxes.h"
#include "tests/support/temp_folder.h"
#include "tests/vm/interp_fixture.h"
#include "vm/dispatch/builtin_host.h"
#include "vm/dispatch/builtin_registry.h"

namespace sorvin::test {

// The test family: `trace` records its arguments as one text ("1,a,") and returns the count;
// `wait_ticks(n)` waits for n calls, then returns 100 + n.
constexpr uint32_t kTraceId = 0x7E570101;
constexpr uint32_t kWaitTicksId = 0x7E570102;
std::vector<std::string>& Trace();
// The trace handler: records its arguments ("1,a,") and returns their count.
int TraceArgs(TBuiltinCall& c);

class RecordingBuiltinHost : public BuiltinHost {
 public:
  void UpdateMenuState() override { ++menu_updates; }
  bool IsFullScreen() override { return full_screen; }
  void SetFullScreen(bool on) override { full_screen = on; }
  void KeepSoundOnNextReset() override { ++keep_sound; }
  void SetNextStartScript(std::string_view name) override { next_start = std::string(name); }
  void EndProgram() override { ++ended; }

  bool full_screen = false;
  int menu_updates = 0, keep_sound = 0, ended = 0;
  std::string next_start;
};

class DispatcherFixture : public InterpFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Assembles the source (built-ins by name), writes it as scenario/<file>.sno and loads it.
  TScriptObject* Object(const std::string& file, const std::string& source);
  // The same without loading it: for the built-ins that load objects themselves.
  void WriteObject(const std::string& file, const std::string& source);
  // The main thread (id 0) at the function of the loaded objects.
  TScriptThread* Main(const std::string& function) { return StartThread(function, 0); }
  // Runs ticks until the run ends or `limit` ticks passed; returns the ticks run.
  int RunTicks(int limit);
  // The body as $main@T of START.SNO on the main thread, run up to `limit` ticks; the trace.
  const std::vector<std::string>& RunSnippet(const std::string& body, int limit = 20);
  // A function's name code as a push_int operand.
  static std::string Code(const std::string& function);

  RecordingBuiltinHost builtin_host;
  TempFolder folder;
  ScriptedBoxes boxes;
  QuitThrows quit;

 private:
  std::filesystem::path old_cwd_;
  BuiltinHost* previous_host_ = nullptr;
};

}  // namespace sorvin::test
