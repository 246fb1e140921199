// Script objects that once broke the loader or the interpreter, replayed the way the fuzz
// target runs them: parsed, installed, started at their entry with the VM's own built-ins and
// run for a bounded number of ticks and jumps. Errors are answered Retry a few times, then
// Cancel, as an author would.
#include "tests/support/kept_inputs.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/vm_families.h"
#include "tests/support/vm_run_state.h"
#include "tests/vm/interp_fixture.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/dispatch/builtin_registry.h"

namespace sorvin::test {
namespace {

class ObjectRegressions : public InterpFixture {};

TEST_F(ObjectRegressions, EveryKeptInputRunsToABoundedEndWithoutFault) {
  ScriptErrorSink previous = SetScriptErrorSink(RetryThenCancel);
  ClearBuiltinRegistry();
  ASSERT_TRUE(RegisterBuiltinFamilies(VmLibraryFamilies()));
  InstallBuiltinDispatcher();
  QuitThrows quit;
  const std::vector<KeptInput> inputs = ReadKeptInputs(VM_REGRESSIONS_DIR);
  ASSERT_FALSE(inputs.empty());
  for (const KeptInput& input : inputs) {
    SCOPED_TRACE(input.name);
    TParsedObject parsed;
    if (!ParseScriptObject(input.bytes, parsed)) continue;  // refused by the loader: nothing runs
    TScriptObject* obj = InstallScriptObject("START.SNO", 0, std::move(parsed), nullptr);
    ResetErrorRetries(32);
    ScriptedBoxes boxes;
    for (int k = 0; k < 4; ++k) boxes.Answer(BoxAnswer::kCancel);
    RunEntryBounded(*obj, 64, 20000);
    EndVmRunState();
    StartVmRunState();
  }
  ClearBuiltinRegistry();
  SetScriptErrorSink(previous);
}

}  // namespace
}  // namespace sorvin::test
