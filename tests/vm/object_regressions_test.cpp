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

// What each kept input must come to. Every one is a well-formed object whose code is not: the
// loader takes it, the interpreter reports what is wrong and the run stops within its bounds
// (a leak or a stray access fails the sanitizer build).
struct KeptOutcome {
  const char* name;
  bool repeats_until_cancel;  // the report comes back on every retry, so only Cancel ends it
  int ticks;                  // ticks that ran before the run stopped
};
constexpr KeptOutcome kOutcomes[] = {
    {"assign_past_last_operator.sno", true, 1},
    {"endless_loop_on_the_fast_jump.sno", false, 64},  // each tick ends at the jump allowance
    {"error_limit_inside_an_instruction.sno", true, 1},
    {"string_append_onto_its_operand.sno", true, 1},
};

TEST_F(ObjectRegressions, EveryKeptInputIsReportedAndStopsWithinItsBounds) {
  ScriptErrorSink previous = SetScriptErrorSink(RetryThenCancel);
  ClearBuiltinRegistry();
  ASSERT_TRUE(RegisterBuiltinFamilies(VmLibraryFamilies()));
  InstallBuiltinDispatcher();
  QuitThrows quit;
  const std::vector<KeptInput> inputs = ReadKeptInputs(VM_REGRESSIONS_DIR);
  ASSERT_EQ(inputs.size(), std::size(kOutcomes)) << "a kept input without its expected outcome";
  for (const KeptInput& input : inputs) {
    SCOPED_TRACE(input.name);
    const KeptOutcome* want = nullptr;
    for (const KeptOutcome& o : kOutcomes)
      if (input.name == o.name) want = &o;
    ASSERT_NE(want, nullptr);
    TParsedObject parsed;
    ASSERT_TRUE(ParseScriptObject(input.bytes, parsed));
    TScriptObject* obj = InstallScriptObject("START.SNO", 0, std::move(parsed), nullptr);
    constexpr int kRetries = 32;
    ResetErrorRetries(kRetries);
    ScriptedBoxes boxes;
    for (int k = 0; k < 4; ++k) boxes.Answer(BoxAnswer::kCancel);
    const TBoundedRun run = RunEntryBounded(*obj, 64, 20000);
    EXPECT_FALSE(run.quit);
    EXPECT_FALSE(run.ended);
    EXPECT_EQ(run.ticks, want->ticks);
    if (want->repeats_until_cancel) {
      EXPECT_EQ(run.reports, kRetries + 1);
    } else {
      EXPECT_GE(run.reports, 1);
      EXPECT_LE(run.reports, kRetries);
    }
    EndVmRunState();
    StartVmRunState();
  }
  ClearBuiltinRegistry();
  SetScriptErrorSink(previous);
}

}  // namespace
}  // namespace sorvin::test
