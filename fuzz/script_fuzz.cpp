// A script object as the engine loads it ("start" from the "scenario" folder data set), then
// its entry function run on the main thread over the fake host with the VM's own built-ins, so
// that damaged bytecode reaches every instruction handler, on the checked path and then on the
// verified one. The jump allowance and the tick count bound each run; a fatal box (Cancel) ends it.
#include "fuzz/fuzz_support.h"
#include "host/file_layer.h"
#include "platform/random.h"
#include "tests/support/fake_vm_host.h"
#include "tests/support/vm_families.h"
#include "tests/support/vm_run_state.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/dispatch/builtin_registry.h"
#include "vm/errors/script_error.h"
#include "vm/exec/run_mode.h"
#include "vm/exec/verified_code.h"
#include "vm/objects/script_loader.h"
#include "vm/values/value.h"

using namespace sorvin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitFuzzProcess();
  // Errors are formatted with their calling levels as in development mode. Some repeat until
  // the author gives up (a missing function), so a few are answered Retry, then Cancel.
  SetRunMode(0);
  SetScriptErrorSink(test::RetryThenCancel);
  RegisterBuiltinFamilies(test::VmLibraryFamilies());
  InstallBuiltinDispatcher();
  return 0;
}

namespace {

// One bounded run of the input on one path, from a fresh host and run state.
test::TBoundedRun RunOnPath(std::string_view bytes, bool verified) {
  test::FakeVmHost host;
  SetVerifiedPathForTesting(verified);
  SeedRandom(1);
  fuzz::WriteGameFile("scenario/start.sno", bytes);
  const int64_t live_before = LiveValueObjects();
  test::StartVmRunState();
  test::ResetErrorRetries(32);
  test::TBoundedRun run;
  fuzz::RunInput([&] { run = test::RunEntryBounded(*LoadScriptObject("start"), 64, 20000); });
  test::EndVmRunState();
  ResetFileLayerForTesting();
  ForgetScenarioSetsForTesting();
  // Strings and arrays are counted by the value store; one left over is a leak of the VM's.
  if (LiveValueObjects() != live_before) __builtin_trap();
  return run;
}

}  // namespace

// The checked path, then the verified one: the two must come to the same end, with as many
// reports and ticks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  test::TBoundedRun checked = RunOnPath(bytes, false);
  test::TBoundedRun verified = RunOnPath(bytes, true);
  if (checked.ticks != verified.ticks || checked.reports != verified.reports ||
      checked.ended != verified.ended || checked.quit != verified.quit ||
      checked.cut_off != verified.cut_off) {
    __builtin_trap();
  }
  return 0;
}
