// Thread ids, frames, creation by scripts, ending with the creator, reset and free.
#include "tests/support/scripted_boxes.h"
#include "tests/vm/interp_fixture.h"

namespace sorvin::test {
namespace {

class Threads : public InterpFixture {};

// The counter is unsigned and the id is the same bits read as signed: after 0x7FFFFFFF comes
// INT32_MIN, and 0xFFFFFFFD is -3. No thread is freed in between, so the final count is 2 + 2 + 3
// + 1 = 8.
TEST_F(Threads, IdsRunThroughTheNegativesToMinusThreeThenSkipIdsInUse) {
  SetThreadIdCounterForTesting(16385u << 16);
  EXPECT_EQ(CreateScriptThread(-1)->id, 16385 << 16);
  EXPECT_EQ(CreateScriptThread(-1)->id, (16385 << 16) + 1);
  SetThreadIdCounterForTesting(0x7FFFFFFFu);
  EXPECT_EQ(CreateScriptThread(-1)->id, INT32_MAX);
  EXPECT_EQ(CreateScriptThread(-1)->id, INT32_MIN);
  SetThreadIdCounterForTesting(0xFFFFFFFDu);
  EXPECT_EQ(CreateScriptThread(-1)->id, -3);
  EXPECT_EQ(CreateScriptThread(-1)->id, 1);  // -2, -1 and 0 are never handed out
  EXPECT_EQ(CreateScriptThread(-1)->id, 2);
  SetThreadIdCounterForTesting(1, true);
  EXPECT_EQ(CreateScriptThread(-1)->id, 3);  // 1 and 2 are still in use
  EXPECT_EQ(FindThreadById(2)->id, 2);
  EXPECT_EQ(GetThreadCount(), 8);
}

// A new thread already stands in frame 0, so 255 pushes fill frames 1 to 255 and the next one has
// no room. The answer must be queued before that push, because the fatal path shows a box. Even a
// retry ends in the quit, which QuitThrows turns into an exception the test can catch.
TEST_F(Threads, TheTwoHundredFiftySixthFrameIsAllowedAndTheNextIsFatal) {
  ScriptedBoxes boxes;
  QuitThrows quit;
  TScriptThread* t = CreateScriptThread(0);
  SwitchThread(t);
  for (int k = 1; k < kMaxCallFrames; ++k) PushFrame(t);
  EXPECT_EQ(t->depth, 255);
  boxes.Answer(BoxAnswer::kRetry);
  EXPECT_THROW(PushFrame(t), QuitCalled);
  EXPECT_EQ(boxes.shown().size(), 1u);
}

// The function's hash is pushed last and taken off by the built-in; the two values below it become
// the arguments of the new thread. In the child, slot -2 is 4 - 2 = 2, which holds 10, and slot -3
// is 1, which holds 20.
TEST_F(Threads, ThreadCreateLooksLikeACallAndRunsFromTheNextTick) {
  Load(std::string(R"(
.func $main@T main
.func $w@T w
main:
  push_int 20
  push_int 10
  push_int )") +
       std::to_string(Crc32String("$w@T")) + R"(
  syscall 3 3
  setd.let.i @id
  push_int 1
  syscall_discard 2 1
  push_int 5
  syscall_discard 1 1
  return
w:
  argcheck int int
  load _a slot=-2
  syscall_discard 2 1
  load _b slot=-3
  syscall_discard 2 1
  return
)");
  StartThread("$main@T", 0);
  // The clock stands still, so the creator's wait of 5 does not run out. If the creator returned,
  // its child would be ended with it.
  host.advance_on_sleep = false;
  EXPECT_EQ(RunTick(), 0);
  EXPECT_EQ(RecordedValues(), (std::vector<int32_t>{1}));  // the new thread did not run yet
  TScriptThread* child = FindThreadById(GlobalInt("@id"));
  ASSERT_NE(child, nullptr);
  EXPECT_NE(child->id, 0);
  // Read before the child's first tick, while its stack is still just as the creation left it.
  EXPECT_EQ(child->frames[0].base, 4);  // dummy, 20, 10, count 2
  EXPECT_EQ(child->stack.slots[3].i, 2);
  EXPECT_EQ(child->stack.slots[2].i, 10);  // the second argument of the built-in on top
  EXPECT_EQ(RunTick(), 0);
  EXPECT_EQ(RecordedValues(), (std::vector<int32_t>{1, 10, 20}));
}

// The string "x" names no function. Since 0 is not an id the counter hands out, a script can test
// the result for it.
TEST_F(Threads, ThreadCreateWithoutAFunctionReportsAndGivesZero) {
  RunMain(".func $main@T main\nmain:\npush_str \"x\"\nsyscall 3 1\nsetd.let.i @id\nreturn\n");
  EXPECT_EQ(GlobalInt("@id"), 0);
  EXPECT_EQ(errors().size(), 1u);
}

TEST_F(Threads, ChildrenEndWithTheirCreatorGrandchildrenInLaterPasses) {
  TScriptThread* parent = CreateScriptThread(-1);
  TScriptThread* child = CreateScriptThread(-1);
  TScriptThread* grandchild = CreateScriptThread(-1);
  child->creator = parent;
  grandchild->creator = child;
  // With no thread ending, a pass changes nothing and says so by returning false.
  EXPECT_FALSE(PropagateThreadEnds());
  parent->state = kThreadEnding;
  EXPECT_TRUE(PropagateThreadEnds());
  EXPECT_EQ(child->state, kThreadEnding);
  EXPECT_EQ(grandchild->state, kThreadRunning);
  // One pass carries the end down one generation. The grandchild follows only now, because its own
  // creator was still running when the last pass began.
  PropagateThreadEnds();
  EXPECT_EQ(grandchild->state, kThreadEnding);
}

TEST_F(Threads, FreeingACreatorEndsItsChildrenAndClearsTheCurrentThread) {
  TScriptThread* parent = CreateScriptThread(-1);
  TScriptThread* child = CreateScriptThread(-1);
  child->creator = parent;
  // The serial is copied while the thread still exists; after the free it could no longer be read
  // from it.
  TThreadRef ref{parent, parent->serial};
  SwitchThread(parent);
  FreeThread(parent);
  // The link is cleared and the child is ended by the free itself, without a call to
  // PropagateThreadEnds.
  EXPECT_EQ(child->creator, nullptr);
  EXPECT_EQ(child->state, kThreadEnding);
  EXPECT_EQ(CurrentThread(), nullptr);
  EXPECT_EQ(IsThreadAlive(ref), nullptr);
  TScriptThread* again = CreateScriptThread(-1);  // may reuse the address: the serial differs
  EXPECT_EQ(IsThreadAlive(ref), nullptr);
  EXPECT_EQ(IsThreadAlive(TThreadRef{again, again->serial}), again);
}

TEST_F(Threads, ResetKeepsVariablesAndLeavesFrameZeroEmpty) {
  TScriptThread* t = CreateScriptThread(-1);
  // The store and the pushes below work on the current thread, so t has to be switched in first.
  SwitchThread(t);
  TValue rec;
  rec.name = 77;
  rec.scope = kScopeThread;
  rec.type = kTypeString;
  rec.str = NewRefString("kept");
  // The reference to "kept" moves into the thread's table. Thread variables are found by name, so
  // an empty slot operand will do.
  StoreVariable(rec, TSlotOperand());
  PushString("dropped");
  PushFrame(t);
  PushInt(1);
  ResetThread(t);
  EXPECT_EQ(t->depth, 0);
  EXPECT_EQ(CurrentFrame(), &t->frames[0]);
  // Slot 0 is a dummy, so an empty frame 0 has both its base and the stack top at 1.
  EXPECT_EQ(t->frames[0].base, 1);
  EXPECT_EQ(StackTop(), 1);
  EXPECT_EQ(FindVariableByHash(77)->str->view(), "kept");
}

// The hooks are plain functions and can carry no state of their own, so they write to this global,
// which the test has to clear first.
std::vector<std::string> g_hook_calls;
void HookA(TScriptThread& t) { g_hook_calls.push_back("a" + std::to_string(t.id)); }
void HookB(TScriptThread& t) { g_hook_calls.push_back("b" + std::to_string(t.id)); }
void HookC(TScriptThread& t) { g_hook_calls.push_back("c" + std::to_string(t.id)); }

// Every part that hangs records on a thread registers its own release; a repeated start-up
// registers nothing twice.
TEST_F(Threads, ResetRunsEveryHookOnceInRegistrationOrder) {
  g_hook_calls.clear();
  AddThreadResetHook(HookB);
  AddThreadResetHook(HookA);
  AddThreadResetHook(HookC);
  AddThreadResetHook(HookB);
  TScriptThread* t = CreateScriptThread(7);
  ResetThread(t);
  EXPECT_EQ(g_hook_calls, (std::vector<std::string>{"b7", "a7", "c7"}));
  RemoveThreadResetHook(HookA);
  FreeThread(t);  // a free resets first
  EXPECT_EQ(g_hook_calls, (std::vector<std::string>{"b7", "a7", "c7", "b7", "c7"}));
  // The hooks are shared by all threads and would otherwise still run in the tests that follow.
  ClearThreadResetHooks();
}

TEST_F(Threads, EndedThreadRunsItsOnReturnTargetThenRestarts) {
  Load(R"(
.func $main@T main
.func $r@T r
main:
  on_return H
  push_int 1
  syscall_discard 2 1
  return
H:
  push_int 2
  syscall_discard 2 1
  return
r:
  push_int 3
  syscall_discard 2 1
  push_int 100
  syscall_discard 1 1
  return
)");
  TScriptThread* t = StartThread("$main@T", 5);
  // Being the main thread depends on the id 0, not on the function's name: $main@T runs here as
  // thread 5.
  StartThread("$r@T", 0);  // the main thread keeps the run alive
  t->restart = FindFunctionInObject(*ScriptObjectListHead(), Crc32String("$r@T"));
  host.advance_on_sleep = false;
  for (int k = 0; k < 4; ++k) RunTick();
  // The newer thread records 3 and waits; t records 1 and its on-return handler 2 at once; the
  // housekeeping restarts t, which runs the restart function from the next tick on.
  EXPECT_EQ(RecordedValues(), (std::vector<int32_t>{3, 1, 2, 3}));
  EXPECT_EQ(t->state, kThreadRestarted);
  // The restart function is used up by the restart, so the thread does not start over a second
  // time when it ends.
  EXPECT_EQ(t->restart, nullptr);
}

}  // namespace
}  // namespace sorvin::test
