// A script object as the engine loads it ("start" from the "scenario" folder data set), then
// its entry function run on the main thread over the fake host with the VM's own built-ins, so
// that damaged bytecode reaches every instruction handler. The jump allowance and the tick
// count bound the run; a fatal box (Cancel) ends it.
#include "fuzz/fuzz_support.h"
#include "host/file_layer.h"
#include "tests/support/fake_vm_host.h"
#include "tests/support/vm_families.h"
#include "tests/support/vm_run_state.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/dispatch/builtin_registry.h"
#include "vm/errors/script_error.h"
#include "vm/exec/run_mode.h"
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test::FakeVmHost host;
  fuzz::WriteGameFile("scenario/start.sno", std::string_view(reinterpret_cast<const char*>(data), size));
  const int64_t live_before = LiveValueObjects();
  test::StartVmRunState();
  test::ResetErrorRetries(32);
  fuzz::RunInput([] { test::RunEntryBounded(*LoadScriptObject("start"), 64, 20000); });
  test::EndVmRunState();
  ResetFileLayerForTesting();
  ForgetScenarioSetsForTesting();
  // Strings and arrays are counted by the value store; one left over is a leak of the VM's.
  if (LiveValueObjects() != live_before) __builtin_trap();
  return 0;
}
