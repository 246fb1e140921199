// Calls and jumps into other script objects, loaded from a scenario folder.
#include "platform/text_encoding.h"
#include "tests/vm/dispatcher_fixture.h"
#include "vm/events/event_handlers.h"

namespace sorvin::test {
namespace {

// The entry adds 1 to its argument; $triple@LIB multiplies it by 3.
constexpr const char* kLib = R"(
.entry main
.func $main@LIB main
.func $triple@LIB triple
main:
  argcheck int
  load _a slot=-2
  push_int 1
  add.i
  return
triple:
  argcheck int
  load _a slot=-2
  push_int 3
  mul.i
  return
)";

// $dup@T traces the object's letter and its first argument; the entry does the same.
std::string Dup(const char* letter) {
  // Slot -2 is the first argument. The letter is pushed after it and so comes first in the trace:
  // "B,77,".
  std::string body =
      "  load _x slot=-2\n  push_str \"" + std::string(letter) + "\"\n  syscall_discard trace 2\n  return\n";
  // $dup@T has the same name in each object built here, while the $m name differs by letter. Since
  // both bodies are equal, the trace tells which object ran, not which function.
  return ".entry main\n.func $dup@T dup\n.func $m@" + std::string(letter) + " main\nmain:\n" + body +
         "dup:\n" + body;
}

class Calls : public DispatcherFixture {};

TEST_F(Calls, CallLoadsTheObjectAndReturnsTheCalleesResultOnlyWhenKept) {
  WriteObject("lib", kLib);
  // The name is on top as the first argument, then 6, with 42 as a guard below. The entry gives 6
  // + 1 = 7, so a kept result traces as "7,42,"; a dropped one leaves 42 on top. The third call
  // shows that "LIB.TXT" reaches the same object and that load_library gives the same result.
  const auto& trace = RunSnippet(
      "  push_int 42\n  push_int 6\n  push_str \"lib\"\n  syscall call 2\n  syscall_discard trace 2\n"
      "  push_int 42\n  push_int 6\n  push_str \"lib\"\n  syscall_discard call 2\n  syscall_discard trace 1\n"
      "  push_int 42\n  push_int 6\n  push_str \"LIB.TXT\"\n  syscall load_library 2\n  syscall_discard "
      "trace 2\n");
  EXPECT_EQ(trace, (std::vector<std::string>{"7,42,", "42,", "7,42,"}));
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(Calls, CallFuncFindsTheFunctionByCodeOrByName) {
  WriteObject("lib", kLib);
  // The arguments from the top are object, function, then the function's own 5, which gives 15.
  // The second call drops its result, so the 9 below is what the trace shows.
  const auto& trace =
      RunSnippet("  push_int 5\n  push_int " + Code("$triple@LIB") +
                 "\n  push_str \"lib\"\n  syscall call_func 3\n"
                 "  syscall_discard trace 1\n"
                 "  push_int 9\n  push_int 5\n  push_str \"$triple@LIB\"\n  push_str \"lib\"\n"
                 "  syscall_discard call_func_name 3\n  syscall_discard trace 1\n");
  EXPECT_EQ(trace, (std::vector<std::string>{"15,", "9,"}));
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(Calls, CallIntoAnObjectWithoutEntryIsReportedAndGivesZero) {
  Object("noentry", ".entry none\n.func $f@N f\nf:\n  push_int 7\n  return\n");
  // The object does have a function, but call goes by the entry alone. A zero takes the result's
  // place and the guard 42 is intact.
  const auto& trace = RunSnippet(
      "  push_int 42\n  push_int 1\n  push_str \"noentry\"\n  syscall call 2\n  syscall_discard trace 2\n");
  EXPECT_EQ(trace, (std::vector<std::string>{"0,42,"}));
  ASSERT_EQ(errors().size(), 1u);
  // The reports are not in UTF-8, so the expected text is converted before the search.
  EXPECT_NE(errors()[0].find(Jp("[noentry]実行関数が設定されていません。")), std::string::npos);
}

TEST_F(Calls, JumpFuncEntersTheNewestObjectAndAbandonsTheCaller) {
  // The jump is made from inside a nested call. If the old frames survived, "not here" or "back"
  // would turn up in the trace.
  Object("start",
         ".func $main@T main\n.func $inner@T inner\nmain:\n  call_discard $inner@T 0\n"
         "  push_str \"back\"\n  syscall_discard trace 1\n  return\n"
         "inner:\n  push_int 77\n  push_int " +
             Code("$dup@T") +
             "\n  syscall_discard jump_func 2\n"
             "  push_str \"not here\"\n  syscall_discard trace 1\n  return\n");
  Object("a", Dup("A"));
  // Both objects define $dup@T, so the letter B in the trace proves that the one added last was
  // picked. The 77 below the function code becomes its argument.
  Object("b", Dup("B"));
  TScriptThread* t = Main("$main@T");
  RunTick();
  EXPECT_EQ(t->depth, 0);        // reset: the caller's frames are gone
  EXPECT_TRUE(Trace().empty());  // the jump yields; the function starts on the next turn
  RunTicks(5);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"B,77,"}));
}

TEST_F(Calls, JumpFileRestartsAtTheEntryAndDropsTheThreadsTemporaryHandlers) {
  // The thread adds a handler for "ev" and then jumps, passing 78 to the entry of "a". The text
  // after the jump must not be traced.
  Object("start",
         ".func $main@T main\n.func $h@T h\nmain:\n"
         "  push_int " +
             Code("$h@T") +
             "\n  push_str \"ev\"\n  syscall_discard event_add 2\n"
             "  push_int 78\n  push_str \"a\"\n  syscall_discard jump_file 2\n"
             "  push_str \"not here\"\n  syscall_discard trace 1\n  return\n"
             "h:\n  push_str \"handler\"\n  syscall_discard trace 1\n  return\n");
  Object("a", Dup("A"));
  Main("$main@T");
  RunTick();
  // Checked right after the tick that made the jump: the handler is gone by then, not only when
  // the thread ends.
  EXPECT_EQ(EventHandlerListHead(), nullptr);
  RunTicks(5);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"A,78,"}));
}

struct BadCall {
  const char* body;
  const char* name;
};

TEST_F(Calls, MissingOrMistypedNamesAreReportedByNameWithNeutralResult) {
  // In order: no name, an int as the name, a string where the function code belongs, the same for
  // jump_func, and no name for jump_file. Tracing two values shows the neutral 0 above the guard
  // 42, and it also shows that a refused jump carries on with the next instruction.
  const BadCall cases[] = {
      {"  push_int 42\n  syscall call 0\n  syscall_discard trace 2\n", "call: "},
      {"  push_int 42\n  push_int 1\n  syscall call 1\n  syscall_discard trace 2\n", "call: "},
      {"  push_int 42\n  push_str \"f\"\n  push_str \"lib\"\n  syscall call_func 2\n  syscall_discard trace "
       "2\n",
       "call_func: "},
      {"  push_int 42\n  push_str \"x\"\n  syscall jump_func 1\n  syscall_discard trace 2\n", "jump_func: "},
      {"  push_int 42\n  syscall jump_file 0\n  syscall_discard trace 2\n", "jump_file: "},
  };
  for (const BadCall& c : cases) {
    SCOPED_TRACE(c.body);
    // Trace and reports are cleared for each case, because the checks below expect exactly one of
    // both.
    Trace().clear();
    errors().clear();
    RunSnippet(c.body);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"0,42,"}));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(c.name), std::string::npos) << errors()[0];
    // Removes this case's thread, so the next snippet does not run beside it.
    FreeAllThreads();
  }
}

}  // namespace
}  // namespace sorvin::test
