// The reporter's calling levels, the debug log and the argument formatter.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/file_layer.h"
#include "platform/text_encoding.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/temp_folder.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/errors/debug_log.h"
#include "vm/errors/script_error_levels.h"
#include "vm_fixture.h"

namespace sorvin::test {
namespace {

// tm_year counts from 1900 and tm_mon from 0, so these values are 15 March 2024, 09:30, seen in
// the log as 240315_0930.
bool FixedTime(std::tm& t) {
  t = std::tm{};
  t.tm_year = 124;  // 2024
  t.tm_mon = 2;
  t.tm_mday = 15;
  t.tm_hour = 9;
  t.tm_min = 30;
  return true;
}

// A function static, so that the lambda passed to SetErrorContextSource can reach it without a
// capture. It outlives each test, which is why SetUp assigns a fresh context.
TErrorContext& Context() {
  static TErrorContext c;
  return c;
}

std::string& LogPath() {
  static std::string p;
  return p;
}

// Sends the log to a temporary folder, fixes the clock and lets a test set the calling levels
// through Context(). These hooks are global, so TearDown takes them out again, along with the
// built-ins that some tests register.
class ReporterTest : public VmFixture {
 protected:
  void SetUp() override {
    VmFixture::SetUp();
    LogPath() = (dir_.path() / "debugout.log").string();
    // The resolver ignores the name it is asked for, so whatever path the log uses ends up in the
    // temporary folder.
    SetDebugLogPathResolver([](std::string_view) { return LogPath(); });
    SetLocalTimeSource(FixedTime);
    Context() = TErrorContext{};
    SetErrorContextSource([] { return Context(); });
  }
  void TearDown() override {
    SetDebugLogPathResolver(nullptr);
    SetLocalTimeSource(nullptr);
    SetErrorContextSource(nullptr);
    ClearBuiltinRegistry();
    VmFixture::TearDown();
  }
  // Opened in binary so that the "\r\n" at the end of a log line is compared as written. A log
  // that does not exist reads as an empty string.
  std::string Log() {
    std::ifstream in(LogPath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  TempFolder dir_;
};

TEST(ScriptErrorText, PrefixByDepth) {
  const TErrorLevel l[] = {{"A.SNO", 1}, {"B.SNO", 2}, {"C.SNO", 3},
                           {"D.SNO", 4}, {"E.SNO", 5}, {"F.SNO", 6}};
  // Up to three levels share the line with the message. From four on, the message starts on a new
  // line, and only the last four levels are shown, so six levels begin at C.SNO.
  struct Case {
    size_t levels;
    const char* want;
  } cases[] = {
      {1, "A.SNO(1) : msg"},
      {2, "A.SNO(1).B.SNO(2) : msg"},
      {3, "A.SNO(1).B.SNO(2).C.SNO(3) : msg"},
      {4, "A.SNO(1).B.SNO(2).C.SNO(3).D.SNO(4) : \nmsg"},
      {6, "C.SNO(3).D.SNO(4).E.SNO(5).F.SNO(6) : \nmsg"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildScriptErrorText(std::span(l, c.levels), "msg"), c.want);
  // No object at the current level: the bare message; an unknown calling level is shown as "?".
  const TErrorLevel lost[] = {{"A.SNO", 1}, {nullptr, 2}};
  // The last level is the current one, so its missing object drops the whole prefix, while a
  // missing caller only turns into "?".
  EXPECT_EQ(BuildScriptErrorText(lost, "msg"), "msg");
  const TErrorLevel gap[] = {{nullptr, 1}, {"B.SNO", 2}};
  EXPECT_EQ(BuildScriptErrorText(gap, "msg"), "?(1).B.SNO(2) : msg");
  EXPECT_EQ(BuildScriptErrorText({}, "msg"), "msg");
}

TEST(ScriptErrorText, LongTextIsCutAtACharacterBoundary) {
  // The text may hold 2047 bytes. The first two-byte character ends exactly there, and the second
  // would reach 2049, so it is dropped whole.
  std::string msg(2045, 'x');
  msg += Jp("漢字");
  const TErrorLevel one[] = {{nullptr, 0}};
  std::string out = BuildScriptErrorText(one, msg);
  EXPECT_EQ(out.size(), 2047u);  // 2045 + one double-byte character
}

TEST_F(ReporterTest, PercentInObjectNameIsShownLiterally) {
  Context().levels = {{"100%S%N.SNO", 3}};
  ReportScriptError("bad %s %d", "arg", 5);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "100%S%N.SNO(3) : bad arg 5");
}

TEST_F(ReporterTest, DevelopmentModeLogsAndShowsTheBox) {
  // Without a sink the report goes to the log and a message box instead of errors().
  SetScriptErrorSink(nullptr);
  Context().levels = {{"START.SNO", 12}};
  ScriptedBoxes boxes;
  boxes.Answer(BoxAnswer::kRetry);
  ReportScriptError("msg");
  EXPECT_EQ(Log(), "240315_0930 START.SNO(12) : msg\r\n");
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "START.SNO(12) : msg");

  // Cancel quits the program; QuitThrows turns that into an exception the test can catch. The log
  // must already hold the second line by then.
  QuitThrows quit;
  boxes.Answer(BoxAnswer::kCancel);
  EXPECT_THROW(ReportScriptError("again"), QuitCalled);
  EXPECT_EQ(Log(), "240315_0930 START.SNO(12) : msg\r\n240315_0930 START.SNO(12) : again\r\n");
}

// A development save folder maps the log's engine name ("dev\debugout.log") to the host file
// inside that folder, for writing and for the opener alike.
TEST_F(ReporterTest, LogLandsAtTheMappedPathInTheSaveFolder) {
  static std::string opened;
  opened.clear();
  const std::string folder = dir_.Path("dev");
  std::filesystem::create_directory(folder);
  // The resets before and after keep the save folder set here from mixing with file layer state of
  // other tests.
  ResetFileLayerForTesting();
  SetSaveFolder(folder);
  SetDebugLogPathResolver(ResolveSavePath);
  SetDesktopOpener([](const std::string& path) { opened = path; });
  WriteDebugLog("line");
  OpenDebugLog();
  SetDesktopOpener(nullptr);
  ResetFileLayerForTesting();
  EXPECT_EQ(dir_.ListFiles(), "dev/debugout.log");
  EXPECT_EQ(opened, folder + "/debugout.log");
  // Points Log() at the file the opener was given, which shows that writing and opening agree on
  // the path.
  LogPath() = opened;
  EXPECT_EQ(Log(), "240315_0930 line\r\n");
}

TEST_F(ReporterTest, EditorOpensAtTheLineAndAtFrameZeroForObjectsWithoutMarks) {
  static std::vector<std::string> opened;
  opened.clear();
  SetErrorEditorLink({[] { return true; },
                      [](std::string_view o, int32_t line) {
                        opened.push_back(std::string(o) + ":" + std::to_string(line));
                      }});
  Context().levels = {{"A.SNO", 1}, {"B.SNO", 7}};
  Context().outer_target = {"A.SNO", 1};
  ReportScriptError("x");
  Context().levels = {{nullptr, 1}};
  ReportScriptError("y");  // no object: never the editor
  SetErrorEditorLink({});
  // B.SNO:7 is the last, current level and A.SNO:1 is the outer target, opened after it.
  EXPECT_EQ(opened, (std::vector<std::string>{"B.SNO:7", "A.SNO:1"}));
}

TEST_F(ReporterTest, ProductModeIsSilent) {
  SetScriptErrorSink(nullptr);
  SetRunMode(2);
  ScriptedBoxes boxes;  // any box would fail the test
  Context().levels = {{"START.SNO", 1}};
  ReportScriptError("quiet");
  ASSERT_TRUE(RegisterBuiltinFamily(kDebugBuiltins));
  // The argument is 1, so finding 0 on top afterwards shows that the call ran and its argument is
  // gone, though nothing was logged.
  PushInt(1);
  int32_t until = 0, aux = 0;
  DispatchBuiltin(0xf3679c34, 1, false, &until, &aux);
  EXPECT_EQ(TopValue(0)->i, 0);
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

TEST_F(ReporterTest, DebugoutFormatsEveryArgumentTopFirst) {
  ASSERT_TRUE(RegisterBuiltinFamily(kDebugBuiltins));
  TValue arr;
  arr.type = kTypeStringArray;
  arr.arr = NewRefArray(1, 1, 2);
  PushValue(arr);
  PushString("a");
  PushFloat(BitsFromFloat(2.5f));
  PushInt(1);
  int32_t until = 0, aux = 0;
  DispatchBuiltin(0xf3679c34, 4, true, &until, &aux);
  // The four arguments are gone and only the slot below them is left, so this call leaves no
  // result on the stack.
  EXPECT_EQ(top_, 1);
  EXPECT_EQ(Log(), "240315_0930 1 2.500000 a [STRING_ARRAY] \r\n");
}

TEST_F(ReporterTest, FormatArgsLabelsCutsAndStaysInTheFrame) {
  TValue a;
  a.type = kTypeIntArray;
  a.arr = NewRefArray(1, 1, 1);
  PushValue(a);
  TValue f;
  CopyValue(f, a);
  f.type = kTypeFloatArray;  // the label follows the type only
  PushValue(f);
  EXPECT_EQ(FormatArgs(2), "[FIXED_ARRAY] [INT_ARRAY] ");
  // Raising the base to one below the top leaves a single value in the frame. Asking for five must
  // stop there and not read the caller's values.
  base_ = top_ - 1;  // only one value belongs to this frame
  EXPECT_EQ(FormatArgs(5), "[FIXED_ARRAY] ");
  base_ = 1;
  // 510 bytes and one two-byte character make 512, one more than the text can hold, so the
  // character is dropped whole and 510 remain.
  std::string longtext(510, 'x');
  longtext += Jp("字");
  PushString(longtext);
  EXPECT_EQ(FormatArgs(1).size(), 510u);  // the character would end at byte 512
  PushFloat(BitsFromFloat(3.0e38f));
  // The number is written out in full, 39 digits before the point, not with an exponent. Only the
  // first four are compared, as a float does not hold the rest exactly.
  EXPECT_EQ(FormatArgs(1).substr(0, 4), "3000");
}

}  // namespace
}  // namespace sorvin::test
