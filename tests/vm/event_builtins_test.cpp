// Events over assembled objects: order of handlers, their owner threads, life across runs, and
// the result contract of the self-managing fire calls.
#include "tests/vm/dispatcher_fixture.h"
#include "vm/events/event_handlers.h"

namespace sorvin::test {
namespace {

class Events : public DispatcherFixture {
 protected:
  // $a@T and $b@T trace their name and first argument.
  std::string Handlers() const {
    return "a:\n  load _x slot=-2\n  push_str \"A\"\n  syscall_discard trace 2\n  return\n"
           "b:\n  load _x slot=-2\n  push_str \"B\"\n  syscall_discard trace 2\n  return\n";
  }
  std::string Add(const std::string& function, const char* how = "event_add") const {
    return "  push_int " + Code(function) + "\n  push_str \"ev\"\n  syscall_discard " + how + " 2\n";
  }
  void LoadStart(const std::string& body) {
    Object("start", ".func $main@T main\n.func $a@T a\n.func $b@T b\n.func $reg@T reg\nmain:\n" + body +
                        "  return\nreg:\n" + Add("$a@T") + "  return\n" + Handlers());
  }
};

TEST_F(Events, FireRunsTheNodeNearestTheTailFirstFireInThreadRunsListOrder) {
  LoadStart(Add("$a@T") + Add("$b@T") +
            "  push_int 5\n  push_str \"ev\"\n  syscall_discard event_fire 2\n"
            "  push_str \"fired\"\n  syscall_discard trace 1\n"
            "  push_int 6\n  push_str \"ev\"\n  push_int -1\n  syscall_discard event_fire_thread 3\n");
  Main("$main@T");
  RunTicks(5);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"B,5,", "A,5,", "fired,", "A,6,", "B,6,"}));
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(Events, AddFirstPutsTheNodeAtTheHeadSoItRunsLast) {
  LoadStart(Add("$a@T") + Add("$b@T", "event_add_first") +
            "  push_int 1\n  push_str \"ev\"\n  syscall_discard event_fire 2\n");
  Main("$main@T");
  RunTicks(5);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"A,1,", "B,1,"}));
}

// The firing thread waits a tick twice so that the registering thread has run and ended.
TEST_F(Events, HandlerOfAnEndedThreadIsSkippedAndDropped) {
  for (bool release_on_reset : {true, false}) {
    SCOPED_TRACE(release_on_reset);
    Trace().clear();
    if (!release_on_reset) ClearThreadResetHooks();
    LoadStart("  push_int " + Code("$reg@T") + "\n  syscall_discard thread_create 1\n" +
              "  push_int 0\n  syscall_discard time_wait 1\n  push_int 0\n  syscall_discard time_wait 1\n"
              "  push_int 2\n  push_str \"ev\"\n  syscall_discard event_fire 2\n"
              "  push_str \"after\"\n  syscall_discard trace 1\n");
    Main("$main@T");
    RunTicks(10);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"after,"}));
    EXPECT_EQ(EventHandlerListHead(), nullptr);
    FreeAllThreads();
  }
}

TEST_F(Events, HandlerOwnedByAnotherThreadRunsThere) {
  LoadStart(
      "  push_int 0\n  syscall_discard time_wait 1\n"
      "  push_int 3\n  push_str \"ev\"\n  syscall_discard event_fire 2\n"
      "  push_str \"main\"\n  syscall_discard trace 1\n");
  // The registering thread waits for ever after registering, so that it stays alive.
  Object("more", ".func $reg2@T reg2\nreg2:\n" + Add("$a@T") +
                     "  push_int -1\n  syscall_discard time_wait 1\n  return\n");
  StartThread("$reg2@T", -1);
  Main("$main@T");  // newer: runs first in every tick
  RunTicks(1);
  ASSERT_NE(EventHandlerListHead(), nullptr);
  EXPECT_NE(EventHandlerListHead()->owner, 0);
  RunTicks(2);
  // The fire only entered a frame on the other thread, which ran it on its own turn.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"main,", "A,3,"}));
}

TEST_F(Events, InitPassHandlersSurviveRunStartsAndRemoval) {
  LoadStart(Add("$a@T"));
  Object("run", ".func $run@T run\nrun:\n  push_int " + Code("$a@T") +
                    "\n  push_str \"ev\"\n  syscall_discard event_remove 2\n"
                    "  push_int 4\n  push_str \"ev\"\n  syscall_discard event_fire 2\n  return\n");
  SetEventHandlerLock(true);  // the init pass
  Main("$main@T");
  RunTicks(3);
  KeepEventHandlers();
  SetEventHandlerLock(false);
  for (int run = 0; run < 2; ++run) {
    ReleaseTemporaryEventHandlers();  // every run start
    StartThread("$run@T", 0);         // every run's main thread has id 0
    RunTicks(3);
  }
  EXPECT_EQ(Trace(), (std::vector<std::string>{"A,4,", "A,4,"}));
  ReleaseEventAll();
  EXPECT_EQ(EventHandlerListHead(), nullptr);
}

TEST_F(Events, RemoveTakesOnlyTheCallersTemporaryNode) {
  LoadStart(Add("$a@T") + Add("$b@T") + Add("$a@T") + "  push_int " + Code("$a@T") +
            "\n  push_str \"ev\"\n  syscall_discard event_remove 2\n"
            "  push_int 1\n  push_str \"ev\"\n  syscall_discard event_fire 2\n");
  Main("$main@T");
  RunTicks(3);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"B,1,"}));
}

TEST_F(Events, FireKeptGivesZeroDroppedLeavesTheStackAsItWas) {
  const auto& trace = RunSnippet(
      "  push_int 9\n  push_int 1\n  push_str \"none\"\n  syscall event_fire 2\n  syscall_discard trace 2\n"
      "  push_int 9\n  push_int 1\n  push_str \"none\"\n  syscall_discard event_fire 2\n  syscall_discard "
      "trace 1\n"
      "  push_int 8\n  push_int 1\n  push_str \"none\"\n  push_int 12345\n  syscall event_fire_thread 3\n"
      "  syscall_discard trace 2\n");
  EXPECT_EQ(trace, (std::vector<std::string>{"0,9,", "9,", "0,8,"}));
  EXPECT_TRUE(errors().empty());
}

// A missing or mistyped name is reported by the built-in's name and gives the neutral result.
TEST_F(Events, BadFireArgumentsAreReportedWithANeutralResult) {
  const auto& trace = RunSnippet(
      "  push_int 9\n  syscall event_fire 0\n  syscall_discard trace 2\n"
      "  push_int 9\n  push_int 3\n  syscall event_fire 1\n  syscall_discard trace 2\n"
      "  push_int 9\n  push_str \"ev\"\n  push_str \"x\"\n  syscall_discard event_fire_thread 2\n"
      "  syscall_discard trace 1\n");
  EXPECT_EQ(trace, (std::vector<std::string>{"0,9,", "0,9,", "9,"}));
  ASSERT_EQ(errors().size(), 3u);
  for (size_t k = 0; k < 2; ++k)
    EXPECT_NE(errors()[k].find("event_fire: "), std::string::npos) << errors()[k];
  EXPECT_NE(errors()[2].find("event_fire_thread: "), std::string::npos);
}

}  // namespace
}  // namespace sorvin::test
