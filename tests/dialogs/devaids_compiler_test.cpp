// The compiler launch on a dropped source: where the program is taken from in each mode, its
// arguments, and its exit status turned into the compiler's two reply messages.
#include <gtest/gtest.h>

#include "dialogs/devaids/script_compiler.h"
#include "host/menu_commands.h"
#include "host/settings_options.h"
#include "platform/text_encoding.h"
#include "tests/dialogs/devaids_fixture.h"

namespace sorvin::test {
namespace {

class CompilerLaunch : public DevAidsTest {
 protected:
  void TearDown() override {
    ClearDroppedFile();
    DevAidsTest::TearDown();
  }
  // A source dropped from a folder outside the game, with a program of its own beside it.
  std::string DropFromDownloads() {
    downloads_compiler_ = downloads_.Write("my files/SorvinCompile.exe", "");
    std::string source = downloads_.Write("my files/scene 1.sns", "");
    SetDroppedFile(*Utf8ToCp932(source));
    return source;
  }
  // The records posted to the main window since the last call.
  std::vector<uint32_t> Posted() {
    std::vector<uint32_t> out;
    Message m;
    while (PeekMessage(m)) out.push_back(m.message);
    return out;
  }

  TempFolder downloads_;
  std::string downloads_compiler_;
};

TEST_F(CompilerLaunch, DevelopmentTakesTheCompilerBesideTheSource) {
  std::string source = DropFromDownloads();
  ASSERT_TRUE(LaunchScriptCompiler());
  ASSERT_EQ(StartedChildren().size(), 1u);
  const ChildCommand& c = StartedChildren()[0].command;
  EXPECT_EQ(c.argv, (std::vector<std::string>{downloads_compiler_, "/f", "/t", "/d", "/txt", "/s" + source}));
  EXPECT_EQ(c.working_folder, downloads_.Path("my files"));
}

TEST_F(CompilerLaunch, ProductModeTakesTheCompilerOnlyFromTheGameFolder) {
  std::string source = DropFromDownloads();
  SetRunMode(2);
  EXPECT_FALSE(LaunchScriptCompiler()) << "the program beside the dropped file is not run";
  EXPECT_TRUE(StartedChildren().empty());
  std::string game_compiler = game_.Write("SorvinCompile", "");
  ASSERT_TRUE(LaunchScriptCompiler());
  ASSERT_EQ(StartedChildren().size(), 1u);
  EXPECT_EQ(StartedChildren()[0].command.argv.front(), game_compiler);
  EXPECT_EQ(StartedChildren()[0].command.argv.back(), "/s" + source);
}

TEST_F(CompilerLaunch, TheExitStatusBecomesTheReplyMessage) {
  DropFromDownloads();
  ASSERT_TRUE(LaunchScriptCompiler());
  ASSERT_TRUE(LaunchScriptCompiler());
  Posted();
  StartedChildren()[0].on_exit(0);
  EXPECT_EQ(Posted(), std::vector<uint32_t>{msg::kCompileDone});
  StartedChildren()[1].on_exit(2);
  StartedChildren()[1].on_exit(-1);
  EXPECT_EQ(Posted(), (std::vector<uint32_t>{msg::kCompileFailed, msg::kCompileFailed}));
}

TEST_F(CompilerLaunch, NothingStartsWithoutADroppedFileOrAProgram) {
  EXPECT_FALSE(LaunchScriptCompiler());
  SetDroppedFile(*Utf8ToCp932(game_.Write("a.sns", "")));
  EXPECT_FALSE(LaunchScriptCompiler());
  EXPECT_TRUE(StartedChildren().empty());
}

}  // namespace
}  // namespace sorvin::test
