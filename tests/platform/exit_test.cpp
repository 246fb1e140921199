/*
 * Exercises the handlers that run before the process quits, mostly by letting them append to a
 * shared string whose final text shows order and count. The handler list and the string outlive a
 * test, so the fixture clears both beforehand. Quitting is tried with a function that throws and
 * with the default, which ends a child process.
 */
#include "platform/exit.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scripted_boxes.h"

namespace sorvin {
namespace {

std::string g_trace;

class ExitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearExitHandlersForTesting();
    g_trace.clear();
  }
  void TearDown() override { ClearExitHandlersForTesting(); }
};

TEST_F(ExitTest, HandlersRunNewestFirstAndOnlyOnce) {
  AtExit([] { g_trace += "a"; });
  AtExit([] { g_trace += "b"; });
  AtExit([] { g_trace += "c"; });
  RunExitHandlers();
  RunExitHandlers();
  EXPECT_EQ(g_trace, "cba");
}

TEST_F(ExitTest, HandlerRegisteredWhileExitingStillRuns) {
  AtExit([] { g_trace += "a"; });
  // Runs first and adds a handler that is now the newest, so "late" comes before "a".
  AtExit([] {
    g_trace += "b";
    AtExit([] { g_trace += "late"; });
  });
  RunExitHandlers();
  EXPECT_EQ(g_trace, "blatea");
}

TEST_F(ExitTest, ThrowingQuitFunctionSeesCodeAfterHandlers) {
  test::QuitThrows quit;
  AtExit([] { g_trace += "saved"; });
  try {
    QuitProcess(-1);
    FAIL() << "QuitProcess returned";
  } catch (const QuitCalled& q) {
    EXPECT_EQ(q.code, -1);
  }
  EXPECT_EQ(g_trace, "saved");
}

TEST_F(ExitTest, DefaultQuitEndsTheProcessAfterTheHandlers) {
  EXPECT_EXIT(
      {
        AtExit([] { std::fputs("handler ran", stderr); });
        QuitProcess(-1);
      },
      ::testing::ExitedWithCode(255), "handler ran");
}

}  // namespace
}  // namespace sorvin
