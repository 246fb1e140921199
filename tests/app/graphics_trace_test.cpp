// Start-up's routing of the graphics traces: the debug log in development mode, standard error
// otherwise.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/startup.h"
#include "graphics/pages/debug_output.h"
#include "tests/support/temp_folder.h"
#include "vm/errors/debug_log.h"
#include "vm/exec/run_mode.h"

namespace sorvin {
namespace {

// The resolver set below captures nothing, so the path has to live outside the fixture object.
std::string& LogPath() {
  static std::string path;
  return path;
}

// tm counts years from 1900 and months from 0, so 124, 0, 2 is 2 January 2024, stamped as
// 240102_0000.
bool Midnight(std::tm& out) {
  out = std::tm{};
  out.tm_year = 124, out.tm_mon = 0, out.tm_mday = 2;
  return true;
}

class GraphicsTraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogPath() = folder_.Path("debugout.log");
    SetDebugLogPathResolver([](std::string_view) { return LogPath(); });
    SetLocalTimeSource(Midnight);
  }
  // The sink, the resolver, the clock and the run mode outlast the fixture, so each is put back
  // for the tests that follow.
  void TearDown() override {
    SetGraphicsDebugSink(nullptr);
    SetDebugLogPathResolver(nullptr);
    SetLocalTimeSource(nullptr);
    SetRunMode(-2);
  }
  std::string Log() const {
    std::ifstream in(LogPath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  test::TempFolder folder_;
};

TEST_F(GraphicsTraceTest, DevelopmentModeWritesTracesToTheDebugLogAsOneLineEach) {
  SetRunMode(0);
  PointGraphicsTracesAtDebugLog();
  GraphicsDebugOutput("HQGrpModifyCopy NotSupportFormat\n");
  GraphicsDebugOutput("no line end");
  // The line end a trace brings is not doubled, and one without gets its own.
  EXPECT_EQ(Log(), "240102_0000 HQGrpModifyCopy NotSupportFormat\r\n240102_0000 no line end\r\n");
}

TEST_F(GraphicsTraceTest, ProductModeLeavesTracesOnStandardError) {
  // Routed to the log first, so the second call has to undo that and not merely leave the default
  // alone.
  SetRunMode(0);
  PointGraphicsTracesAtDebugLog();
  SetRunMode(2);
  PointGraphicsTracesAtDebugLog();
  // Setting a sink returns the one before it, and null stands for the default.
  EXPECT_EQ(SetGraphicsDebugSink(nullptr), nullptr);  // the default sink
  testing::internal::CaptureStderr();
  GraphicsDebugOutput("trace\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "trace\n");
  EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace sorvin
