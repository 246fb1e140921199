/*
 * Drives a DebuggerLink directly, with a fake port in place of the debugger and a fake VM in place
 * of the running script. Requests reach the link either straight through HandleMessage or from the
 * port's queue, which Pump plays while the link waits in Start or in a break. CheckBreak stands
 * for the script reaching a line, and the thread, depth and object it sees are whatever the test
 * last put into the fake VM. An empty queue inside a break yields a continue by default, so
 * CheckBreak returns instead of waiting forever. Results are read from the replies, the records
 * the port kept and the link's own state.
 */
#include "debugger/debugger_link.h"

#include <gtest/gtest.h>

#include "platform/text_encoding.h"
#include "tests/debugger/fake_debugger.h"
#include "tests/support/scripted_boxes.h"

namespace sorvin::test {
namespace {

using namespace dbg;

class LinkTest : public ::testing::Test {
 protected:
  // The port needs the way back because its Pump hands queued requests to the link's
  // HandleMessage.
  LinkTest() { port.link = &link; }
  // The reply starts at 0, so a message the link does not claim also reads as 0. Pass claimed
  // where the two must be told apart.
  int32_t Send(uint32_t m, uint32_t w = 0, uint32_t l = 0, bool* claimed = nullptr) {
    int32_t reply = 0;
    bool c = link.HandleMessage(m, w, l, &reply);
    if (claimed) *claimed = c;
    return reply;
  }
  // Enters a break on the current thread and depth and plays the request in it.
  void BreakAndSend(uint32_t request) {
    // The pause makes the next CheckBreak break whatever its line. The request is queued first
    // because CheckBreak does not return until the break has ended.
    Send(kPause);
    port.requests.push_back({request, 0, 0});
    link.CheckBreak(1);
  }

  FakePort port;
  FakeVm vm;
  // Declared last, since it is built from port and vm and has to be destroyed before them.
  DebuggerLink link{port, vm};
};

TEST_F(LinkTest, BreakpointsAreAddedOnceUpToSixtyFourAndRemovedInOrder) {
  ScriptedBoxes boxes;
  boxes.Answer(BoxAnswer::kOk);
  for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(Send(kAddBreakpoint, 100 + i, 7), 0);
  EXPECT_EQ(Send(kAddBreakpoint, 100, 7), 1) << "already present";
  EXPECT_TRUE(boxes.shown().empty()) << "a duplicate shows no box";
  // A full table gives the same reply as a duplicate; only the box tells the user which it was.
  EXPECT_EQ(Send(kAddBreakpoint, 999, 7), 1) << "the 65th";
  ASSERT_EQ(boxes.TextsUtf8(), std::vector<std::string>{"BreakPointが多すぎます。"});
  EXPECT_EQ(Send(kRemoveBreakpoint, 110, 7), 0);
  EXPECT_EQ(Send(kRemoveBreakpoint, 110, 7), 1) << "gone";
  EXPECT_EQ(Send(kRemoveBreakpoint, 111, 8), 1) << "the line is part of the key";
  const TDebuggerLink& s = link.state();
  ASSERT_EQ(s.breakpoint_count, 63);
  // Removal closes the gap and keeps the order: index 9 still holds 109, index 10 now holds 111,
  // and the last index, 62, holds 163.
  for (int i = 0; i < 63; ++i) EXPECT_EQ(s.breakpoints[i].object_key, 100u + i + (i >= 10)) << i;
  Send(kClearBreakpoints);
  EXPECT_EQ(link.state().breakpoint_count, 0);
}

TEST_F(LinkTest, ABreakpointMatchesItsObjectAndLineOnEveryThread) {
  Send(kAddBreakpoint, vm.key, 3);
  link.CheckBreak(2);
  vm.key = 0x9999;
  link.CheckBreak(3);
  EXPECT_EQ(port.Breaks(), 0);
  vm.key = 0x1234;
  // The breakpoint was added while thread 0 was current, so a break on thread 5 shows that the
  // thread is no part of the match.
  vm.thread = 5;
  link.CheckBreak(3);
  ASSERT_EQ(port.Breaks(), 1);
  TDebugBreakRecord b;
  ASSERT_TRUE(DecodeBreakRecord(port.sent.back().bytes, b));
  EXPECT_EQ(b.object_name, "START.SNO");
  EXPECT_EQ(b.line, 3);
  EXPECT_EQ(port.sent.back().bytes.substr(64, 4), std::string(4, '\0')) << "the spare bytes are zero";
  EXPECT_EQ(link.state().in_break, 0) << "the continue ended the break";
}

// One request made in a break, and where the script is when its next line runs. The field breaks
// tells whether that line must send a second break record.
struct StepCase {
  const char* what;
  uint32_t request;
  int32_t thread, depth;  // of the next line
  bool breaks;
};

class StepTest : public LinkTest, public ::testing::WithParamInterface<StepCase> {};

// Every step is requested in a break at thread 7, depth 2.
TEST_P(StepTest, TheNextLineBreaksByTheStepRule) {
  const StepCase& c = GetParam();
  vm.thread = 7;
  vm.depth = 2;
  // This break is the first one counted. The step played inside it takes thread 7 and depth 2 as
  // its reference, so the VM may be moved only afterwards.
  BreakAndSend(c.request);
  ASSERT_EQ(port.Breaks(), 1);
  vm.thread = c.thread;
  vm.depth = c.depth;
  link.CheckBreak(2);
  EXPECT_EQ(port.Breaks(), c.breaks ? 2 : 1) << c.what;
}

// On thread 7, stepping over breaks at depth 2 or less, a plain step breaks at depths 1 and 3
// alike, and stepping deeper breaks only at 3. A line on thread 8 satisfies neither kind of step
// tested there.
INSTANTIATE_TEST_SUITE_P(Steps, StepTest,
                         ::testing::Values(StepCase{"over: a call deeper", kStepOver, 7, 3, false},
                                           StepCase{"over: the same function", kStepOver, 7, 2, true},
                                           StepCase{"over: the caller", kStepOver, 7, 1, true},
                                           StepCase{"over: another thread", kStepOver, 8, 2, false},
                                           StepCase{"step: deeper", kStep, 7, 3, true},
                                           StepCase{"step: the caller", kStep, 7, 1, true},
                                           StepCase{"step: another thread", kStep, 8, 2, false},
                                           StepCase{"deeper: a call", kStepDeeper, 7, 3, true},
                                           StepCase{"deeper: the same function", kStepDeeper, 7, 2, false},
                                           StepCase{"deeper: the caller", kStepDeeper, 7, 1, false},
                                           StepCase{"continue", kContinue, 7, 2, false}));

TEST_F(LinkTest, StepOverSkipsTheCallAndStopsWhenItReturns) {
  vm.thread = 7;
  vm.depth = 2;
  BreakAndSend(kStepOver);
  // A call at depth 3 that makes a call of its own at depth 4 and comes back. All of these are
  // deeper than the step's depth of 2, so the count stays at one.
  for (int32_t depth : {3, 4, 3}) {
    vm.depth = depth;
    link.CheckBreak(9);
  }
  EXPECT_EQ(port.Breaks(), 1);
  vm.depth = 2;
  link.CheckBreak(4);
  EXPECT_EQ(port.Breaks(), 2);
}

TEST_F(LinkTest, StepsOutsideABreakAreIgnored) {
  // A step has meaning only relative to the line a break stopped on. Outside one, the requests
  // must neither count as a resume nor leave a flag that would stop a later line.
  for (uint32_t m : {kStepOver, kStep, kStepDeeper, kContinue}) Send(m);
  EXPECT_EQ(link.state().resume_count, 0);
  EXPECT_EQ(link.state().break_all + link.state().step_over + link.state().step_deeper, 0);
  link.CheckBreak(1);
  EXPECT_EQ(port.Breaks(), 0);
}

TEST_F(LinkTest, APauseBreaksOnWhicheverThreadRunsFirst) {
  vm.thread = 7;
  BreakAndSend(kStep);  // the step's thread filter must not hide the pause that follows
  Send(kPause);
  // Neither the thread nor the depth is that of the step, which was made on thread 7 at depth 0,
  // so the second break can come only from the pause.
  vm.thread = 42;
  vm.depth = 9;
  link.CheckBreak(1);
  EXPECT_EQ(port.Breaks(), 2);
}

TEST_F(LinkTest, AVariableQuerySendsItsRecordBeforeTheReply) {
  // The type is left at its default, which the record below has to report as kTypeInt.
  TValue v;
  v.name = 77;
  v.scope = kScopeGlobal;
  v.i = -5;
  vm.variables[77] = v;
  bool claimed = false;
  EXPECT_EQ(Send(kQueryVariable, 77, 0, &claimed), 0);
  EXPECT_TRUE(claimed);
  ASSERT_EQ(port.sent.size(), 1u);
  TDebugValueRecord r;
  ASSERT_TRUE(DecodeValueRecord(port.sent[0].bytes, r));
  EXPECT_EQ(r.name, 77u);
  EXPECT_EQ(r.type, kTypeInt);
  EXPECT_EQ(r.scope, kScopeGlobal);
  EXPECT_EQ(static_cast<int32_t>(r.payload), -5);
  // The payload request returns the value in the reply itself and sends no record, as the
  // unchanged count at the end of the test confirms.
  EXPECT_EQ(Send(kVariablePayload, 77), -5);

  // A refusal still claims the message, which keeps it apart from a message that is not the
  // link's.
  EXPECT_EQ(Send(kQueryVariable, 78, 0, &claimed), kRefused);
  EXPECT_TRUE(claimed);
  // An absent variable and one that holds 0 give the same payload reply; only kQueryVariable tells
  // them apart.
  EXPECT_EQ(Send(kVariablePayload, 78), 0);
  EXPECT_EQ(port.sent.size(), 1u) << "nothing sent for an absent variable";
}

TEST_F(LinkTest, StringsAreReadThroughHandlesThatTheLinkGaveOut) {
  TValue v;
  v.name = 5;
  v.type = kTypeString;
  // The reference made here is released by FakeVm's destructor along with its other variables.
  v.str = NewRefString("abc");
  vm.variables[5] = v;
  ASSERT_EQ(Send(kQueryVariable, 5), 0);
  TDebugValueRecord r;
  ASSERT_TRUE(DecodeValueRecord(port.sent.back().bytes, r));
  EXPECT_NE(r.payload, 0u);
  EXPECT_EQ(Send(kVariablePayload, 5), static_cast<int32_t>(r.payload)) << "one object, one handle";
  EXPECT_EQ(Send(kQueryString, r.payload), 0);
  EXPECT_EQ(port.sent.back().message_or_kind, kDataString);
  EXPECT_EQ(port.sent.back().bytes, std::string("abc", 4)) << "with its NUL";

  size_t before = port.sent.size();
  bool claimed = false;
  // Zero, the number after the only handle given out, and the largest value.
  for (uint32_t bad : {0u, r.payload + 1, 0xFFFFFFFFu})
    EXPECT_EQ(Send(kQueryString, bad, 0, &claimed), kRefused);
  EXPECT_TRUE(claimed);
  // The payload's low bits of a pointer are no handle either.
  EXPECT_EQ(Send(kQueryString, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(v.str))), kRefused);
  EXPECT_EQ(port.sent.size(), before) << "a refused query sends nothing";
}

TEST_F(LinkTest, HandlesOfABreakNameNothingAfterIt) {
  TValue v;
  v.type = kTypeString;
  v.str = NewRefString("kept");
  vm.variables[5] = v;
  Send(kPause);
  // Played inside the break, so the handle is made there. Its reply is replies[0]; replies[1]
  // belongs to the continue the port adds when its queue is empty.
  port.requests.push_back({kVariablePayload, 5, 0});
  link.CheckBreak(1);
  ASSERT_EQ(port.replies.size(), 2u);
  uint32_t handle = static_cast<uint32_t>(port.replies[0]);
  EXPECT_EQ(link.handles().size(), 0u) << "the references were dropped when the break ended";
  EXPECT_EQ(Send(kQueryString, handle), kRefused);
}

TEST_F(LinkTest, LocalSlotsOutsideTheFrameAreRefused) {
  vm.slots.resize(4);
  // With four slots and the base at 2, the valid indexes run from -2 to 1: index 1 is slots[3] and
  // index -1 is slots[1].
  vm.base = 2;
  vm.slots[3].i = 31;
  EXPECT_EQ(Send(kSlotPayload, 1), 31);
  EXPECT_EQ(Send(kQuerySlot, 1), 0);
  ASSERT_EQ(port.sent.size(), 1u);
  EXPECT_EQ(Send(kSlotPayload, 0xFFFF), 0) << "-1 is slot 1: its payload is 0";
  bool claimed = false;
  // The index is read as a signed 16-bit number. 2 would be slot 4, one past the end; 0xFFFD is -3
  // and would be slot -1; the last two are the extremes 32767 and -32768.
  for (uint32_t bad : {2u, 0xFFFDu, 0x7FFFu, 0x8000u}) {
    EXPECT_EQ(Send(kQuerySlot, bad, 0, &claimed), kRefused) << bad;
    EXPECT_TRUE(claimed);
    EXPECT_EQ(Send(kSlotPayload, bad), 0) << bad;
  }
  EXPECT_EQ(port.sent.size(), 1u);
}

TEST_F(LinkTest, OnlyNumbersCanBeChanged) {
  TValue n, s;
  n.type = kTypeFloat;
  n.bits = BitsFromFloat(1.5f);
  s.type = kTypeString;
  s.str = NewRefString("x");
  vm.variables[1] = n;
  vm.variables[2] = s;
  // The new value travels as raw bits and the variable keeps its type, so a float has to be sent
  // as float bits.
  EXPECT_EQ(Send(kSetVariable, 1, BitsFromFloat(-2.0f)), 0);
  EXPECT_EQ(FloatFromBits(vm.variables[1].bits), -2.0f);
  EXPECT_EQ(vm.variables[1].type, kTypeFloat);
  // A string's payload stands for a pointer, so a number from the debugger must not be stored over
  // it.
  EXPECT_EQ(Send(kSetVariable, 2, 0x1000), kRefused);
  EXPECT_EQ(vm.variables[2].str->view(), "x");
  EXPECT_EQ(Send(kSetVariable, 3, 1), kRefused);
}

TEST_F(LinkTest, StartUpSendsAttachedAndReadyAndPausesAfterTheResume) {
  // Set before Start, so it must be gone afterwards. The queued one arrives during Start's wait
  // and is the one that stays.
  Send(kAddBreakpoint, 1, 1);
  port.requests.push_back({kAddBreakpoint, 2, 2});
  port.requests.push_back({kResume, 0, 0});
  link.Start(1);
  ASSERT_GE(port.sent.size(), 2u);
  EXPECT_EQ(port.sent[0].message_or_kind, kAttached);
  EXPECT_EQ(port.sent[1].message_or_kind, kReady);
  EXPECT_EQ(link.state().breakpoint_count, 1) << "the table was emptied before the debugger's own";
  vm.thread = 3;
  // Neither breakpoint matches this object and line, so the break comes from the pause that Start
  // leaves behind.
  link.CheckBreak(1);
  EXPECT_EQ(port.Breaks(), 1) << "the first line breaks";
}

TEST_F(LinkTest, ASilentDebuggerIsAskedAboutEveryTenSeconds) {
  ScriptedBoxes boxes;
  boxes.Answer(BoxAnswer::kYes);
  port.on_idle = [&](int64_t idle) {
    // The resume arrives after the first question and before a second would be due, so exactly one
    // box is shown and the wait ends on this very pass.
    if (idle == 15000) port.requests.push_back({kResume, 0, 0});
  };
  link.Start(1);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.TextsUtf8()[0], "デバッガが応答していません。もう１０秒待ちますか？");
  EXPECT_EQ(boxes.shown()[0].buttons, BoxButtons::kYesNo);
  EXPECT_EQ(boxes.shown()[0].icon, BoxIcon::kStop);
  EXPECT_EQ(port.idle, 15000);
}

TEST_F(LinkTest, NoToTheWaitingQuestionEndsTheProcessWithOne) {
  ScriptedBoxes boxes;
  // Turns the end of the process into a QuitCalled exception, which leaves Start and lets the test
  // read the exit code.
  QuitThrows quit;
  boxes.Answer(BoxAnswer::kNo);
  try {
    link.Start(1);
    FAIL() << "the process was not ended";
  } catch (const QuitCalled& q) {
    EXPECT_EQ(q.code, 1);
  }
  // The question is put on the pass after the limit, not on the limit itself.
  EXPECT_EQ(port.idle, DebuggerLink::kIdlePassesBeforeAsking + 1);
}

TEST_F(LinkTest, AClosedPortEndsEveryWaitAndStopsBreaking) {
  // With the automatic continue off, only the closing of the port can end a wait.
  port.continue_when_idle = false;
  port.on_idle = [&](int64_t) { port.open = false; };
  link.Start(1);
  EXPECT_EQ(link.state().resume_count, 0);
  // Start's pause would normally break on this line, but with the port closed nobody could end the
  // break.
  link.CheckBreak(1);
  EXPECT_EQ(port.Breaks(), 0);
  link.Detach();
  EXPECT_EQ(port.sent.back().message_or_kind, kReady) << "no going-away notice to nobody";
}

}  // namespace
}  // namespace sorvin::test
