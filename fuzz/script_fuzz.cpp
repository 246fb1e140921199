// A script object as the engine loads it ("start" from the "scenario" folder data set), then
// its entry function run on the main thread over the fake host with the VM's own built-ins, so
// that damaged bytecode reaches every instruction handler. The jump allowance and the tick
// count bound the run; a fatal box (Cancel) ends it.
#include "fuzz/fuzz_support.h"
#include "host/file_layer.h"
#include "platform/exit.h"
#include "tests/support/fake_vm_host.h"
#include "vm/builtin_dispatch.h"
#include "vm/builtin_families.h"
#include "vm/builtin_registry.h"
#include "vm/interpreter.h"
#include "vm/read_marks.h"
#include "vm/run_mode.h"
#include "vm/script_error.h"
#include "vm/script_loader.h"
#include "vm/script_thread.h"
#include "vm/skip_modes.h"
#include "vm/value_stack.h"
#include "vm/var_table.h"
#include "vm/vm_clock.h"

using namespace sorvin;

namespace {

constexpr int kMaxTicks = 64;
// Errors answered Retry before the next one is answered Cancel: some reports repeat until the
// user gives up (a missing function), as they do in front of a script author.
constexpr int kRetriedErrors = 32;
int g_errors = 0;

void AnswerError(const std::string&) {
  if (++g_errors > kRetriedErrors) throw QuitCalled(-1);
}
constexpr int64_t kJumpAllowance = 20000;

void ResetVm() {
  InitVarTable(EternalVariables());
  InitVarTable(GlobalVariables());
  ResetTickState();
  ResetVmClock();
  ClearSkipFlags();
  SetAutoSkip(false);
  ResetSkipDisable();
  SetFastModeFlgAr(0);
  SetAlwaysReadList("");
  SetThreadIdCounterForTesting(0x10000);
}

void FreeVm() {
  FreeAllThreads();
  FreeAllScriptObjects();
  FreeAllReadMarks();
  FreeVarTable(EternalVariables());
  FreeVarTable(GlobalVariables());
  ReleaseValue(*ScratchValue());
  SetClockHold(false);
  ResetFileLayerForTesting();
  ForgetScenarioSetsForTesting();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitFuzzProcess();
  // Errors are formatted with their calling levels as in development mode.
  SetRunMode(0);
  SetScriptErrorSink(AnswerError);
  RegisterBuiltinFamilies(VmBuiltinFamilies());
  InstallBuiltinDispatcher();
  SetJumpAllowanceForTesting(kJumpAllowance);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test::FakeVmHost host;
  fuzz::WriteGameFile("scenario/start.sno", std::string_view(reinterpret_cast<const char*>(data), size));
  const int64_t live_before = LiveValueObjects();
  ResetVm();
  g_errors = 0;
  SetJumpAllowanceForTesting(kJumpAllowance);
  fuzz::RunInput([] {
    TScriptObject* obj = LoadScriptObject("start");
    TScriptThread* main = CreateScriptThread(0);
    main->frames[0].code = obj->entry >= 0 ? obj->code + obj->entry : nullptr;
    for (int tick = 0; tick < kMaxTicks && RunTick() == 0; ++tick) {
    }
  });
  FreeVm();
  // Strings and arrays are counted by the value store; one left over is a leak of the VM's.
  if (LiveValueObjects() != live_before) __builtin_trap();
  return 0;
}
