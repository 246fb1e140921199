// Whole assembled programs on the fake host: calls, threads, waits, nesting and malformed code.
#include "platform/text_encoding.h"
#include "tests/support/scripted_boxes.h"
#include "tests/vm/interp_fixture.h"

namespace sorvin::test {
namespace {

class Programs : public InterpFixture {};

// Plain double recursion. The single argument is read at slot -2, below the frame's own values,
// and whatever is on top at return is the result. Below 2 the argument itself is returned, so
// fib(0) is 0 and fib(1) is 1; otherwise the two results stay on the stack for add.i.
constexpr const char* kFib = R"(
.entry main
.func $main@T main
.func $fib@T fib
main:
  push_int 20
  call $fib@T 1
  setd.let.i @r
  return
fib:
  argcheck int
  load _n slot=-2
  push_int 2
  lt.i
  jmp_false REC
  load _n slot=-2
  return
REC:
  load _n slot=-2
  push_int 1
  sub.i
  call $fib@T 1
  load _n slot=-2
  push_int 2
  sub.i
  call $fib@T 1
  add.i
  return
)";

TEST_F(Programs, FibReturnsItsValueAndLooksEachCallSiteUpOnce) {
  EXPECT_EQ(RunMain(kFib), kVmRunEnded);
  EXPECT_EQ(GlobalInt("@r"), 6765);
  // The sites are the one in main and the two behind REC.
  EXPECT_EQ(CallTargetCount(), 3u);  // three call sites, thousands of calls
  EXPECT_TRUE(errors().empty());
}

// Built-in 2 records its argument and built-in 1 waits for the given time. Thread a records 1,
// waits 10 and records 3; thread b records 2, waits 5 and records 4.
TEST_F(Programs, TimeWaitsInterleaveUnderTheFakeClock) {
  Load(R"(
.func $a@T a
.func $b@T b
a:
  push_int 1
  syscall_discard 2 1
  push_int 10
  syscall_discard 1 1
  push_int 3
  syscall_discard 2 1
  return
b:
  push_int 2
  syscall_discard 2 1
  push_int 5
  syscall_discard 1 1
  push_int 4
  syscall_discard 2 1
  return
)");
  // Time now moves only through Advance, so each tick below sees an exact clock value.
  host.advance_on_sleep = false;
  StartThread("$a@T", 0);
  StartThread("$b@T", -1);  // newer: runs first in every tick
  EXPECT_EQ(RunTick(), 0);
  EXPECT_EQ(RecordedValues(), (std::vector<int32_t>{2, 1}));
  // At 5 only b is due; it records 4 and returns, while a stays and keeps the tick result at 0.
  host.clock.Advance(5);
  EXPECT_EQ(RunTick(), 0);
  EXPECT_EQ(RecordedValues(), (std::vector<int32_t>{2, 1, 4}));
  // At 9 thread a is still one short of its 10, so nothing new may be recorded.
  host.clock.Advance(4);
  EXPECT_EQ(RunTick(), 0);
  EXPECT_EQ(RecordedValues().size(), 3u);
  host.clock.Advance(1);
  EXPECT_EQ(RunTick(), kVmRunEnded);  // the main thread (a) ended and was freed
  EXPECT_EQ(RecordedValues(), (std::vector<int32_t>{2, 1, 4, 3}));
}

TEST_F(Programs, RunInterpreterReturnsTwoForALoadRequest) {
  Load(".func $main@T main\nmain:\npush_int 1000\nsyscall_discard 1 1\nreturn\n");
  StartThread("$main@T", 0);
  // Left alone, the program would wait and end with kVmRunEnded. The 1 after two zeros turns the
  // run into a load restart instead.
  host.menu_results = {0, 0, 1};
  EXPECT_EQ(RunInterpreter(), kVmLoadRestart);
  EXPECT_EQ(GetVmState(), kVmLoadRestart);
}

// Counts @n down to 0 with one call per step, so down runs n + 1 times on top of main. For 254
// that makes 255 + 1 = 256 frames, for 255 one more.
constexpr const char* kDeep = R"(
.func $main@T main
.func $down@T down
main:
  load @n
  call_discard $down@T 1
  return
down:
  argcheck int
  load _n slot=-2
  jmp_false END
  load _n slot=-2
  push_int 1
  sub.i
  call_discard $down@T 1
END:
  push_int 0
  return
)";

TEST_F(Programs, TheTwoHundredFiftySixthFrameIsAllowedAndTheNextIsFatal) {
  ScriptedBoxes boxes;
  // Turns the end of the process into a QuitCalled exception, which the second case catches.
  QuitThrows quit;
  SetRunMode(2);  // the nesting error reaches the user in product mode too
  Load(kDeep);
  for (int32_t n : {254, 255}) {
    // The program reads @n but never sets it, so the value is stored from outside before the run.
    // The record names the variable by the CRC of its name, not by text.
    TValue rec;
    rec.name = Crc32String("@n");
    rec.scope = kScopeGlobal;
    rec.i = n;
    TScriptThread* t = StartThread("$main@T", 0);
    SwitchThread(t);
    StoreVariable(rec, TSlotOperand());
    if (n == 254) {
      EXPECT_EQ(RunInterpreter(), kVmRunEnded);
      EXPECT_TRUE(boxes.shown().empty());
      continue;
    }
    boxes.Answer(BoxAnswer::kRetry);
    try {
      RunInterpreter();
      // Reached only if RunInterpreter comes back, which the 257th frame must not allow.
      ADD_FAILURE() << "no process end";
    } catch (const QuitCalled& q) {
      EXPECT_EQ(q.code, -1);  // whatever the answer
    }
    // One box in all: the first case showed none, and Retry did not bring the report up again. The
    // check is fatal because the next line reads the first text.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.TextsUtf8()[0].find("ネストが深すぎます"), std::string::npos);
  }
}

struct Malformed {
  const char* name;
  // Mnemonics mixed with raw words, which spell encodings directly as numbers. No return is
  // appended here, unlike in a well-formed program.
  const char* body;
};

TEST_F(Programs, MalformedCodeIsReportedAndNeverCrashes) {
  const Malformed rows[] = {
      {"jump_outside", ".u16 0x82C\n.u32 0x7FFFFFF0"},
      {"jump_before", ".u16 0x82C\n.u32 0x80000000"},
      {"bad_local_slot", "load _x slot=300\nsetd.let.i @r\npush_int 1\nsetd.let.i _y slot=-200"},
      {"stack_underflow", "add.i\npop\npop\nsetd.let.i @r"},
      {"unknown_opcode", ".u16 0x999\npush_int 1\nsetd.let.i @r"},
      {"undefined_family_member", ".u16 0x112\n.u16 0x1C2"},
      {"string_past_end", ".u16 0x801\n.u16 0x7000\n.bytes 41 42"},
      {"text_negative_length", ".u16 0x840\n.u16 0xFFFF"},
      {"bad_type_and_scope_bits", ".u16 0x802\n.u16 0x07E0\n.u32 1\n.u16 0\nsetd.let.i @r"},
      {"bad_index_count", "push_int 1\n.u16 0x837\n.u16 0x0000\n.u32 5\n.u16 0\npop"},
      {"negative_call_count", "call_discard $g@T -3\nreturn\n.func $g@T g\ng:\npush_int 0\nreturn"},
      {"negative_builtin_count", "syscall_discard 2 -5"},
      {"call_count_above_frame", "push_int 1\nsyscall 2 40"},
      {"empty_jump_table", "push_int 1\n.u16 0x850\n.u16 0"},
      {"locals_past_end", ".u16 0x829\n.u16 0x100"},
      {"truncated_operand", ".u16 0x800\n.bytes 01"},
      {"type_mismatch_load", "push_int 3\nsetd.let.i @v\nload @v:str\nsetd.let.s @r"},
      {"elem_on_non_array", "push_int 3\nsetd.let.i @v\npush_int 0\nload_elem @v:int\nsetd.let.i @r"},
      {"unknown_builtin", "syscall 0x5EED 0\nsetd.let.i @r"},
      // Past the last compound operator (or) the assignment families have no operator.
      {"assign_past_last_operator", "push_int 1\n.u16 0x268\npop"},
      {"element_assign_past_last_operator", "push_int 0\npush_int 1\n.u16 0x2C8\npop\npop"},
  };
  for (const Malformed& m : rows) {
    SCOPED_TRACE(m.name);
    // Reports pile up across runs, so without this an earlier row's error would satisfy the check
    // for this one.
    errors().clear();
    std::string src = std::string(".func $main@T main\nmain:\n") + m.body + "\n";  // may run off the end
    EXPECT_EQ(RunMain(src), kVmRunEnded);
    EXPECT_FALSE(errors().empty());
    FreeAllThreads();
    FreeAllScriptObjects();
    ClearVarTable(GlobalVariables());
  }
}

// A local slot that names the appended operand's own slot is no variable once the operand is
// taken: the joined text is the result, and no string is lost above the top.
TEST_F(Programs, StringAppendOntoItsOwnOperandSlotKeepsEveryString) {
  // The fourth character tells the forms apart: '.' in "set.", 'd' in "setd". The first keeps its
  // result, so "ab" reaches @r; the second discards it, so a "-" is pushed to have something to
  // store.
  for (const char* form :
       {"set.add.s _x slot=0\nsetd.let.s @r", "setd.add.s _x slot=0\npush_str \"-\"\nsetd.let.s @r"}) {
    SCOPED_TRACE(form);
    RunMain(std::string(".func $main@T main\nmain:\npush_str \"ab\"\n") + form + "\nreturn\n");
    TValue* r = Global("@r");
    ASSERT_NE(r, nullptr);
    // A missing string is read as empty text, so it fails the comparison instead of being
    // dereferenced.
    EXPECT_EQ(r->str ? std::string(r->str->view()) : "", form[3] == '.' ? "ab" : "-");
    FreeAllThreads();
    FreeAllScriptObjects();
    ClearVarTable(GlobalVariables());
  }
}

// Runs of untrusted code under test: a spent allowance ends every turn at its next jump, on
// the inline jump and on the conditional one alike, so an endless loop still returns a tick.
TEST_F(Programs, AJumpAllowanceEndsTheTurnsOfAnEndlessLoop) {
  // The pushed 1 is always true, so each pass takes the conditional jump and then the plain one,
  // and nothing in the loop waits or returns.
  Load(".func $main@T main\nmain:\nL:\npush_int 1\njmp_true M\nM:\njmp L\n");
  StartThread("$main@T", 0);
  SetJumpAllowanceForTesting(100);
  for (int tick = 0; tick < 3; ++tick) EXPECT_EQ(RunTick(), 0);
  // Set back to -1 so that the limit of 100 does not outlast this test.
  SetJumpAllowanceForTesting(-1);
  // A spent allowance ends the turn, not the thread, which is still there after three ticks.
  EXPECT_EQ(GetThreadCount(), 1);
}

TEST_F(Programs, UnknownOpcodeGoesOnWithTheNextInstruction) {
  EXPECT_EQ(RunMain(".func $main@T main\nmain:\n.u16 0x0999\npush_int 42\nsetd.let.i @r\nreturn\n"),
            kVmRunEnded);
  // Getting 42 shows that only the two-byte opcode was skipped; had more been taken as its
  // operand, push_int would have been misread.
  EXPECT_EQ(GlobalInt("@r"), 42);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("0999"), std::string::npos);
}

TEST_F(Programs, ProductModeIsSilent) {
  // The snippet has both an unknown opcode and a stack underflow. Mode 2 drops both reports, yet
  // the run goes on to its normal end.
  SetRunMode(2);
  EXPECT_EQ(RunMain(".func $main@T main\nmain:\n.u16 0x0999\nadd.i\npop\nreturn\n"), kVmRunEnded);
  EXPECT_TRUE(errors().empty());
}

TEST_F(Programs, MissingArgumentsGiveDefaultParameters) {
  EXPECT_EQ(RunMain(R"(
.func $main@T main
.func $f@T f
main:
  push_int 7
  call $f@T 1
  setd.let.i @r
  return
f:
  argcheck int str
  load _a slot=-2
  load _b:str slot=-3
  push_str ""
  eq.s
  add.i
  return
)"),
            kVmRunEnded);
  // The 7 that was passed is dropped as well. The sum is 0 plus the 1 from comparing "" with "",
  // where a kept argument would give 8.
  EXPECT_EQ(GlobalInt("@r"), 1);  // both parameters are defaults: 0 and ""
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find(Jp("関数のパラメータが不足しています。")), std::string::npos);
}

// Arguments are pushed last first, so the 1 on top is parameter one and fits, while "x" below it
// is parameter two and does not.
TEST_F(Programs, MistypedArgumentIsReportedWithItsPosition) {
  RunMain(
      ".func $main@T main\n.func $f@T f\nmain:\npush_str \"x\"\npush_int 1\ncall_discard $f@T 2\nreturn\n"
      "f:\nargcheck int int\npush_int 0\nreturn\n");
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("(2"), std::string::npos);
}

}  // namespace
}  // namespace sorvin::test
