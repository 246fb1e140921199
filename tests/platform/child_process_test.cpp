// Programs started from an argument vector: every argument arrives as it was given, whatever
// blanks, quotes or shell characters it holds, in the chosen folder, without the engine's other
// descriptors, and the exit status comes back once the child has been reaped.
#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <sstream>

#include "tests/support/temp_folder.h"

namespace sorvin::test {
namespace {

// Writes its folder, whether descriptor $1 is open, and every argument after it, one per line.
constexpr char kEchoScript[] =
    "#!/bin/sh\n"
    "pwd > args.txt\n"
    "if [ -e /proc/$$/fd/$1 ]; then echo inherited >> args.txt; else echo closed >> args.txt; fi\n"
    "shift\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> args.txt; done\n"
    "exit 3\n";

TEST(ChildProcess, ArgumentsArriveWholeInTheWorkingFolder) {
  TempFolder dir;
  std::string program = dir.Write("my tools/echo args", kEchoScript);
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  std::string work = dir.Path("work 'folder'");
  std::filesystem::create_directory(work);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);  // without close-on-exec, as a careless open would leave it

  const std::vector<std::string> args = {"/s/a b/c.sns", "it's \"quoted\"", "$(touch x); rm -rf ~ | cat", "",
                                         "*"};
  ChildCommand command;
  command.argv = {program, std::to_string(fds[0])};
  command.argv.insert(command.argv.end(), args.begin(), args.end());
  command.working_folder = work;
  std::promise<int> status;
  ASSERT_TRUE(StartChildProcess(command, [&status](int s) { status.set_value(s); }));
  EXPECT_EQ(status.get_future().get(), 3);
  ::close(fds[0]);
  ::close(fds[1]);

  std::ifstream in(work + "/args.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<std::string> expected = {work, "closed"};
  expected.insert(expected.end(), args.begin(), args.end());
  EXPECT_EQ(lines, expected);
  EXPECT_FALSE(std::filesystem::exists(work + "/x")) << "nothing ran through a shell";
}

TEST(ChildProcess, AMissingProgramOrFolderIsRefusedWithoutACallback) {
  TempFolder dir;
  bool called = false;
  auto note = [&called](int) { called = true; };
  EXPECT_FALSE(StartChildProcess({{dir.Path("no such program")}, ""}, note));
  EXPECT_FALSE(StartChildProcess({{"sorvin-no-such-program-in-path"}, ""}, note));
  EXPECT_FALSE(StartChildProcess({{"/bin/true"}, dir.Path("no such folder")}, note));
  EXPECT_FALSE(StartChildProcess({{}, ""}, note));
  EXPECT_FALSE(called);
}

TEST(ChildProcess, ANameWithoutAFolderIsLookedUpInThePath) {
  std::promise<int> status;
  ASSERT_TRUE(StartChildProcess({{"false"}, ""}, [&status](int s) { status.set_value(s); }));
  EXPECT_EQ(status.get_future().get(), 1);
}

}  // namespace
}  // namespace sorvin::test
