// The instance lock without a runtime folder: what other users can place in the shared folder
// must neither block nor redirect the lock.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/temp_folder.h"

namespace sorvin {
namespace {

namespace fs = std::filesystem;

// Giving a file to another uid takes root, so the case that depends on it is skipped for ordinary
// users.
constexpr uid_t kOtherUser = 65534;

// Sends the lock to its fallback place by removing XDG_RUNTIME_DIR and making a temporary folder
// stand in for the shared one. Both settings are process-wide, so TearDown puts them back for
// later tests.
class SharedFolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Copied before unsetenv, because the pointer from getenv may not survive a change to the
    // environment.
    if (runtime) saved_runtime_ = runtime;
    unsetenv("XDG_RUNTIME_DIR");
    // World-writable and sticky, as /tmp is.
    ::chmod(shared_.path().c_str(), 01777);
    SetSharedLockRootForTesting(shared_.path().string());
  }
  void TearDown() override {
    SetSharedLockRootForTesting("");
    if (!saved_runtime_.empty()) setenv("XDG_RUNTIME_DIR", saved_runtime_.c_str(), 1);
  }
  std::string Shared(const std::string& rel) const { return shared_.Path(rel); }
  // The name carries the effective uid, for example sorvin-1000 for uid 1000.
  std::string UserFolder() const { return Shared("sorvin-" + std::to_string(::geteuid())); }
  // Where the lock file lay before it had a folder of its own: straight in the shared folder.
  std::string OldPlace(const std::string& title) const {
    return Shared(fs::path(InstanceLockPath(title)).filename().string());
  }

  test::TempFolder shared_;
  test::TempFolder elsewhere_;
  std::string saved_runtime_;
};

TEST_F(SharedFolderLockTest, TheLockLivesInAPrivateFolderOfTheUser) {
  // Two lock objects in one process exclude each other just as two processes would, and the
  // refused one can try again after the first releases.
  InstanceLock first, second;
  ASSERT_EQ(first.Acquire("game"), TInstanceLockResult::kAcquired);
  EXPECT_EQ(second.Acquire("game"), TInstanceLockResult::kAlreadyRunning);
  std::string path = InstanceLockPath("game");
  EXPECT_EQ(fs::path(path).parent_path().string(), UserFolder());
  struct stat folder {
  }, file{};
  // lstat looks at the entry itself, so a link to a proper folder or file would fail the type
  // checks below.
  ASSERT_EQ(::lstat(UserFolder().c_str(), &folder), 0);
  ASSERT_EQ(::lstat(path.c_str(), &file), 0);
  EXPECT_TRUE(S_ISDIR(folder.st_mode));
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_TRUE(S_ISREG(file.st_mode));
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  first.Release();
  EXPECT_EQ(second.Acquire("game"), TInstanceLockResult::kAcquired);
}

// What another user may have put into the shared folder under the name the lock file is known by.
TEST_F(SharedFolderLockTest, FilesOthersPlantInTheSharedFolderDoNotMatter) {
  struct Case {
    const char* what;
    std::function<void(const std::string& old_place, const std::string& victim)> plant;
  };
  // Must stay open until the lock has been tried: closing the descriptor would drop its flock and
  // the case would test nothing.
  int held = -1;
  const Case cases[] = {
      {"a link to a file of the user",
       [](const std::string& old_place, const std::string& victim) {
         fs::create_symlink(victim, old_place);
       }},
      {"a lock file that its maker holds",
       [&held](const std::string& old_place, const std::string&) {
         held = ::open(old_place.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
         ASSERT_GE(held, 0);
         (void)::fchown(held, kOtherUser, kOtherUser);  // as root; the lock blocks either way
         // flock belongs to the open file, so this blocks a second open of the same path even
         // within this process.
         ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own title, and so its own lock file name, which keeps the file planted by
    // one case out of the next. The increment happens here, so "game 0" goes with "victim1".
    std::string title = "game " + std::to_string(n++);
    std::string victim = elsewhere_.Write("victim" + std::to_string(n), "keep me");
    c.plant(OldPlace(title), victim);
    struct stat before {
    }, after{};
    ASSERT_EQ(::stat(victim.c_str(), &before), 0);
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(title), TInstanceLockResult::kAcquired) << c.what;
    std::ifstream in(victim, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "keep me") << c.what;
    ASSERT_EQ(::stat(victim.c_str(), &after), 0);
    // Contents alone would miss a permission change made through the planted link, so the mode is
    // compared as well.
    EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
  }
  if (held >= 0) ::close(held);
}

// A per-user folder that someone else could have made or can write into is not used.
TEST_F(SharedFolderLockTest, AnUntrustedUserFolderIsAFailure) {
  struct Case {
    const char* what;
    bool needs_root;
    std::function<void(const std::string& folder, const std::string& target)> make;
  };
  const Case cases[] = {
      {"a link to a folder", false,
       [](const std::string& folder, const std::string& target) {
         fs::create_directory_symlink(target, folder);
       }},
      {"a folder open to others", false,
       [](const std::string& folder, const std::string&) {
         ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
         // mkdir is subject to the umask, so the open mode is set separately to be exactly 0777.
         ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
       }},
      {"a folder of another user", true,
       [](const std::string& folder, const std::string&) {
         ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
         ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kOtherUser), 0);
       }},
      {"a plain file", false,
       [](const std::string& folder, const std::string&) { std::ofstream(folder) << "x"; }},
  };
  for (const Case& c : cases) {
    // Only root can create this situation.
    if (c.needs_root && ::geteuid() != 0) continue;
    std::error_code ec;
    // Removes a link left at this name without touching the folder it points to. The error_code
    // form keeps a failure from throwing.
    fs::remove_all(UserFolder(), ec);
    // For the link case this is a private folder of the same user, so a check that followed the
    // link would find nothing wrong. Only the link itself gives the reason to refuse.
    test::TempFolder target;
    ::chmod(target.path().c_str(), 0700);
    c.make(UserFolder(), target.path().string());
    InstanceLock lock;
    // The result is kFailed rather than kAlreadyRunning, so a caller can tell an unusable folder
    // from a second copy of the game.
    EXPECT_EQ(lock.Acquire("game"), TInstanceLockResult::kFailed) << c.what;
    // Shows that no lock file was created through the link before the refusal.
    EXPECT_TRUE(fs::is_empty(target.path())) << c.what;
    fs::remove_all(UserFolder(), ec);
  }
}

}  // namespace
}  // namespace sorvin
