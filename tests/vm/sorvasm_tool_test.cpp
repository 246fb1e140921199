/*
 * Runs the assembler as a separate process, the way a user would, and checks its exit code and the
 * file it writes. RunTool starts it and waits for it to end; the sources go into a temporary
 * folder, and the output is parsed with the engine's own ParseScriptObject.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/crc32.h"
#include "tests/support/temp_folder.h"
#include "vm/objects/script_object.h"

extern char** environ;

namespace sorvin {
namespace {

// Returns the tool's exit code, or -1 if it could not be started or did not exit normally. argv
// points into the strings of args, so args must not change once the pointers are taken.
int RunTool(std::vector<std::string> args) {
  args.insert(args.begin(), SORVASM_PATH);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, SORVASM_PATH, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void WriteText(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SorvasmTool, AssemblesASourceFileTheLoaderAccepts) {
  test::TempFolder dir;
  WriteText(dir.path() / "start.s",
            ".entry init\n.lines 2\n.scramble\n.func $init@GLOBAL init\ninit:\n  line 1\n"
            "  push_str \"こんにちは\"\n  syscall wait_click 1\n  return\n");
  WriteText(dir.path() / "ids.txt", "wait_click 0x00C0FFEE\n");
  ASSERT_EQ(RunTool({(dir.path() / "start.s").string(), (dir.path() / "start.sno").string(), "--builtins",
                     (dir.path() / "ids.txt").string()}),
            0);
  TParsedObject p;
  std::string why;
  ASSERT_TRUE(ParseScriptObject(ReadBytes(dir.path() / "start.sno"), p, &why)) << why;
  EXPECT_TRUE(p.scrambled);
  EXPECT_EQ(p.entry, 0);
  ASSERT_EQ(p.functions.size(), 1u);
  EXPECT_EQ(p.functions[0].name, Crc32String("$init@GLOBAL"));
  // line (4) + push_str of 10 CP932 bytes and the NUL (15), then the built-in call's id.
  ASSERT_GE(p.code.size(), 27u);
  // The first two instructions take 4 + 15 bytes, so the built-in call starts at 19. Its id
  // follows at 21 in little-endian order: 0x00C0FFEE gives 0xEE at 21 and 0xC0 at 23.
  EXPECT_EQ(p.code[19], 0x34);
  EXPECT_EQ(p.code[21], 0xEE);
  EXPECT_EQ(p.code[23], 0xC0);
}

TEST(SorvasmTool, ReportsErrorsAndWritesNothing) {
  test::TempFolder dir;
  WriteText(dir.path() / "bad.s", ".func $a@G\n  jmp nowhere\n");
  // A jump to an unknown label and a missing source both exit with 1; too few arguments exit with
  // 2.
  EXPECT_EQ(RunTool({(dir.path() / "bad.s").string(), (dir.path() / "bad.sno").string()}), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bad.sno"));
  EXPECT_EQ(RunTool({(dir.path() / "missing.s").string(), (dir.path() / "x.sno").string()}), 1);
  EXPECT_EQ(RunTool({"only-one-argument"}), 2);
}

}  // namespace
}  // namespace sorvin
