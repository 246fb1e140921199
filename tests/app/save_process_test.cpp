// The program saving for real: a save point resumed after a load writes the same bytes again,
// and a program killed at any moment while it saves leaves every file old or new and whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/atomic_file.h"
#include "tests/app/engine_process.h"
#include "vm/save/read_mark_file.h"
#include "vm/save/save_image.h"
#include "vm/save/system_file.h"

namespace sorvin::test {
namespace {

const std::string kHead =
    ".entry main\n.func $init@GLOBAL init\n.lines 40\ninit:\n  push_int 0\n  setd.add.i #loaded\n  return\n";
const std::string kEnableSaving =
    "  line 1\n  syscall_discard 0x4d849aa6 0\n  syscall_discard 0x1bb47604 0\n";

// Saves at a save point, changes the state and loads; the resumed save point is saved again.
const std::string kResumeTwice = kHead + "main:\n" + kEnableSaving + R"(
  push_int 7
  setd.let.i @g
  push_str "shared"
  setd.let.s @s
  push_str "chapter one"
  syscall_discard 0xf8004993 1
  load #loaded
  jmp_true SECOND
  push_int 1
  setd.let.i #loaded
  push_int 1
  syscall_discard 0x89018dd1 1
  push_int 99
  setd.let.i @g
  push_int 1
  syscall_discard 0x3a3ca0f1 1
  return
SECOND:
  load @g
  syscall_discard 0xf3679c34 1
  push_int 2
  syscall_discard 0x89018dd1 1
  syscall_discard 0x8d8fb32e 0
  return
)";

// Resumes from slot 1 when it can (else logs -1), then saves in a loop, logging each count.
const std::string kSaveLoop = kHead + "main:\n" + kEnableSaving + R"(
  push_int 1
  syscall 0x3a3ca0f1 1
  syscall_discard 0xf3679c34 1
LOOP:
  line 2
  push_int 1
  setd.add.i @n
  push_str "EV01.png"
  syscall_discard 0xeb5cc468 1
  push_int 1
  setd.add.i #e
  push_str "loop"
  syscall_discard 0xf8004993 1
  load @n
  syscall_discard 0xf3679c34 1
  push_int 1
  syscall_discard 0x89018dd1 1
  jmp LOOP
)";

std::string ReadBytes(const std::string& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

TEST(SaveProcess, ASaveResumedAfterALoadIsSavedByteForByteAgain) {
  GameFixture f;
  f.WriteGame(kResumeTwice);
  EngineRun r = f.Run(f.game(), "");
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::string first = ReadBytes(f.game() + "/savedata/sorvin_0001.sav");
  const std::string second = ReadBytes(f.game() + "/savedata/sorvin_0002.sav");
  ASSERT_GT(first.size(), kSaveHeaderBytes);
  EXPECT_TRUE(first == second) << "sizes " << first.size() << " and " << second.size();
  EXPECT_NE(ReadBytes(f.game() + "/debugout.log").find(" 7 "), std::string::npos) << "the global came back";
  EXPECT_NE(ReadBytes(f.game() + "/savedata/sorvin_readmark.snm").size(), 0u) << "read marks after the saves";
}

// The count the save file holds (the one global), or -1 when there is no file. Fails the test
// when a file is there but does not load.
int32_t CheckFilesLeft(const GameFixture& f) {
  const std::string folder = f.game() + "/savedata/";
  EXPECT_FALSE(std::filesystem::exists(folder + "sorvin_system.snm.bad"));
  if (std::filesystem::exists(folder + "sorvin_system.snm")) {
    TSeenTable seen{};
    std::vector<TValue> values;
    std::string why;
    EXPECT_EQ(ParseSystemFile(ReadBytes(folder + "sorvin_system.snm"), seen, values, &why),
              TSystemFileRead::kOk)
        << why;
    EXPECT_EQ(seen[0], SeenKey("ev01")) << "the seen key is kept";
    for (TValue& v : values) ReleaseValue(v);
  }
  if (std::filesystem::exists(folder + "sorvin_readmark.snm")) {
    std::string bytes = ReadBytes(folder + "sorvin_readmark.snm");
    auto entries = ParseReadMarkFile(bytes);
    size_t used = 0;
    for (const auto& e : entries) used += kReadMarkHeaderBytes + e.bitmap.size();
    EXPECT_EQ(used, bytes.size()) << "every entry is whole";
  }
  if (!std::filesystem::exists(folder + "sorvin_0001.sav")) return -1;
  TStagedSave save;
  std::string why;
  const bool ok = ParseSaveFile(ReadBytes(folder + "sorvin_0001.sav"), save, &why);
  EXPECT_TRUE(ok) << why;
  if (!ok || save.globals.empty()) return -1;
  return save.globals[0].i;
}

TEST(SaveProcess, AProgramKilledWhileSavingLeavesEveryFileOldOrNewAndWhole) {
  GameFixture f;
  f.WriteGame(kSaveLoop);
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delay_us(0, 20000);
  const std::string log = f.game() + "/debugout.log";
  int32_t last = -1;
  int saved_before_kill = 0;
  for (int i = 0; i < 200; ++i) {
    // Killed a moment after the loop is under way, so that most kills land among the saves.
    const auto logged = std::filesystem::exists(log) ? std::filesystem::file_size(log) : 0;
    pid_t pid = f.Start(f.game(), "", "kill.log");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((std::filesystem::exists(log) ? std::filesystem::file_size(log) : 0) <= logged + 40 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const int32_t count = CheckFilesLeft(f);
    ASSERT_GE(count, last) << "a save never goes back to an older state (kill " << i << ")";
    if (count > last) ++saved_before_kill;
    last = count;
  }
  EXPECT_GT(saved_before_kill, 150) << "the kills landed while the program was saving";
  // The next start reads what was left: it resumes at the saved count instead of logging -1.
  std::filesystem::remove(log);
  pid_t pid = f.Start(f.game(), "", "last.log");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (CheckFilesLeft(f) <= last + 1 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  const std::string text = ReadBytes(log);
  EXPECT_EQ(text.find("-1 "), std::string::npos) << text.substr(0, 200);
  EXPECT_NE(text.find(" " + std::to_string(last) + " "), std::string::npos) << "resumed at the saved count";
}

}  // namespace
}  // namespace sorvin::test
