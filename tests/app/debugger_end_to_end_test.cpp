// The real program under the command-line debugger's client over a socket pair: the first line
// breaks after the handshake, a breakpoint stops the script at its line, a variable is read
// and changed, and the script runs to its end with the changed value.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/app/engine_process.h"
#include "tools/debugger_client.h"

namespace sorvin::test {
namespace {

using dbg::DebuggerClient;

constexpr int kWaitMs = 60000;

// @x is 5 at line 3; the script stores what @x holds after the break in the settings.
const char* kScript = R"(.entry main
.func $init@GLOBAL init
init:
  return
main:
  line 1
  push_int 5
  setd.let.i @x
  line 2
  push_str "hello"
  setd.let.s @s
  line 3
  load @x:int
  push_str "E2E"
  syscall_discard reg_write_int 2
  line 4
  syscall_discard system_end 0
  return
)";

// The engine on the script with the client's socket end; null when no pair could be made.
std::unique_ptr<DebuggerClient> StartUnderClient(GameFixture& f, pid_t* pid) {
  f.WriteGame(kScript);
  int engine_fd = -1;
  std::unique_ptr<DebuggerClient> client = DebuggerClient::ForNewEngine(&engine_fd);
  if (!client) return nullptr;
  *pid = f.Start(f.game(), DebuggerClient::DebugSwitch(engine_fd), "run.log");
  ::close(engine_fd);
  return client;
}

TEST(DebuggerEndToEnd, ABreakpointStopsTheScriptAndAChangedVariableIsUsed) {
  GameFixture f;
  pid_t pid = 0;
  std::unique_ptr<DebuggerClient> client = StartUnderClient(f, &pid);
  ASSERT_TRUE(client);

  ASSERT_TRUE(client->WaitForReady(kWaitMs));
  EXPECT_TRUE(client->AddBreakpoint("start.sno", 3));
  EXPECT_FALSE(client->AddBreakpoint("START.SNO", 3)) << "already present";
  ASSERT_TRUE(client->Resume());

  std::optional<dbg::TDebugBreakRecord> first = client->WaitForBreak(kWaitMs);
  ASSERT_TRUE(first) << "the pause after attaching breaks at the first line";
  EXPECT_EQ(first->object_name, "START.SNO");
  EXPECT_EQ(first->line, 1);
  ASSERT_TRUE(client->Continue());

  std::optional<dbg::TDebugBreakRecord> at = client->WaitForBreak(kWaitMs);
  ASSERT_TRUE(at);
  EXPECT_EQ(at->object_name, "START.SNO");
  EXPECT_EQ(at->line, 3);
  std::optional<dbg::TDebugValueRecord> x = client->ReadVariable("@x");
  ASSERT_TRUE(x);
  EXPECT_EQ(x->type, 0);
  EXPECT_EQ(x->payload, 5u);
  std::optional<dbg::TDebugValueRecord> s = client->ReadVariable("@s");
  ASSERT_TRUE(s);
  EXPECT_EQ(client->ReadString(s->payload), "hello");
  EXPECT_FALSE(client->ReadString(s->payload + 1000)) << "a handle never given names nothing";
  EXPECT_FALSE(client->ReadVariable("@missing"));
  EXPECT_TRUE(client->SetIntVariable("@x", 42));
  ASSERT_TRUE(client->Continue());

  EXPECT_TRUE(client->WaitForNotice(dbg::kGoingAway, kWaitMs));
  EXPECT_TRUE(client->WaitForEnd(kWaitMs));
  EngineRun r = f.Wait(pid, "run.log");
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(f.Setting("E2E"), "42");
}

// The debugger going away in a break lets the engine run on to its end.
TEST(DebuggerEndToEnd, ADebuggerThatLeavesInABreakLetsTheScriptFinish) {
  GameFixture f;
  pid_t pid = 0;
  std::unique_ptr<DebuggerClient> client = StartUnderClient(f, &pid);
  ASSERT_TRUE(client);
  ASSERT_TRUE(client->WaitForReady(kWaitMs));
  ASSERT_TRUE(client->Resume());
  ASSERT_TRUE(client->WaitForBreak(kWaitMs));
  client.reset();
  EngineRun r = f.Wait(pid, "run.log");
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_NE(r.stderr_text.find("debugger link closed"), std::string::npos) << r.stderr_text;
  EXPECT_EQ(f.Setting("E2E"), "5");
}

}  // namespace
}  // namespace sorvin::test
