/*
 * Checks a settings store that maps a key to a folder and keeps its values as lines of an @values
 * file, which a write replaces as a whole. The first fixture points the store at a temporary
 * folder, so tests can write through the API and then compare either the values read back or the
 * raw file text. Faults, competing threads and planted files show what survives a write that goes
 * wrong. The second fixture checks how the root folder follows from environment variables.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <thread>

#include "platform/atomic_file.h"
#include "platform/settings_codec.h"
#include "tests/support/temp_folder.h"

namespace sorvin {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { SetSettingsRootForTesting(dir_.path()); }
  // The root override outlives a single test. Clearing it lets SettingsRootTest, which sets none,
  // see the root that comes from the environment. The write faults are cleared here too, so a test
  // that stops early does not pass them on.
  void TearDown() override {
    SetSettingsRootForTesting({});
    SetAtomicWriteFaultsForTesting({});
  }
  // Returns the stored text before any decoding, so tests can compare escapes and line order. The
  // key must have a folder, because the optional is dereferenced.
  std::string ValuesFileText(const SettingsKey& key) {
    std::string s;
    ReadWholeFile(*SettingsKeyFolder(key) / "@values", s);
    return s;
  }
  test::TempFolder dir_;
  SettingsKey key_{"HKEY_CURRENT_USER", "Software", "SORVIN_SYSTEM", "SORVIN_RUNTIME"};
};

TEST_F(SettingsStoreTest, RoundTripAndCaseInsensitiveNames) {
  EXPECT_EQ(ReadSetting(key_, "MusicVolume"), std::nullopt);
  ASSERT_TRUE(WriteSetting(key_, "MusicVolume", "650", false));
  ASSERT_TRUE(WriteSetting(key_, "WinPosX", "-9999", true));
  EXPECT_EQ(ReadSetting(key_, "musicvolume"), "650");
  ASSERT_TRUE(WriteSetting(key_, "MUSICVOLUME", "700", false));
  EXPECT_EQ(ReadSetting(key_, "MusicVolume"), "700");
  EXPECT_EQ(ReadSetting(key_, "WinPosX"), "-9999");
  // The first spelling stays and there is still one line per value.
  EXPECT_EQ(ValuesFileText(key_), "MusicVolume=700\nWinPosX=-9999\n");
  // Key components ignore case too.
  EXPECT_EQ(ReadSetting({"hkey_current_user", "SOFTWARE", "sorvin_system", "Sorvin_Runtime"}, "WINPOSX"),
            "-9999");
}

TEST_F(SettingsStoreTest, AnyBytesRoundTripAndNoValueInjectsALine) {
  // These values hold bytes that the line format or the conversion to UTF-8 could damage. Written
  // raw, "a\nX=1" would add a line defining X, which is why X is looked up after each write.
  const std::string values[] = {
      "a\nX=1",
      "\r\n%41=\x01\x7F",
      "\x83\x5C\x95\x5C\x83\x7C|\\",  // ソ表ポ|\ .
      "\xED\x40",                     // a character CP932 maps twice: kept as these bytes
      "\x83",                         // a lead byte alone
      std::string("nul\0inside", 10),
  };
  for (const auto& v : values) {
    ASSERT_TRUE(WriteSetting(key_, "Value", v, false));
    EXPECT_EQ(ReadSetting(key_, "Value"), v);
    EXPECT_EQ(ReadSetting(key_, "X"), std::nullopt);
  }
  // Names are escaped like values: a raw '=' would end the name early, and the line would read
  // back as a value called odd.
  ASSERT_TRUE(WriteSetting(key_, "odd=name\n", "1", false));
  EXPECT_EQ(ReadSetting(key_, "ODD=NAME\n"), "1");
  EXPECT_EQ(ReadSetting(key_, "odd"), std::nullopt);
}

TEST_F(SettingsStoreTest, FileTextIsUtf8WhereItConverts) {
  // The percent sign introduces escapes in the file, so a literal one is stored as %25.
  ASSERT_TRUE(WriteSetting(key_, "\x96\xBC", "\x83\x5C\x83\x74\x83\x67 100%", false));  // 名 = ソフト 100%
  EXPECT_EQ(ValuesFileText(key_), "名=ソフト 100%25\n");
}

TEST_F(SettingsStoreTest, KeyComponentsCannotLeaveTheRoot) {
  // Dots and slashes are escaped, so "../.." becomes the single folder name %2E%2E%2F%2E%2E and
  // "/etc" cannot restart the path at the file system root.
  SettingsKey evil{"HKEY_CURRENT_USER", "Software", "../..", "/etc"};
  ASSERT_TRUE(WriteSetting(evil, "a", "b", false));
  fs::path folder = *SettingsKeyFolder(evil);
  EXPECT_EQ(folder, dir_.path() / "hkey_current_user" / "software" / "%2E%2E%2F%2E%2E" / "%2Fetc");
  EXPECT_EQ(ReadSetting(evil, "a"), "b");
  // Escaping '@' keeps a key component from colliding with the store's own @values and @lock
  // files.
  EXPECT_EQ(EncodeKeyComponent("@values"), "%40values");
  EXPECT_EQ(EncodeKeyComponent("\x83\x41"), "%83%41");  // the trail byte 'A' is not folded
  // A key with an empty component, or with none, is refused; the listing below shows that these
  // calls left no files behind.
  EXPECT_FALSE(WriteSetting({"HKEY_CURRENT_USER", "", "x"}, "a", "b", false));
  EXPECT_FALSE(WriteSetting({}, "a", "b", false));
  EXPECT_EQ(dir_.ListFiles(),
            "hkey_current_user/software/%2E%2E%2F%2E%2E/%2Fetc/@lock "
            "hkey_current_user/software/%2E%2E%2F%2E%2E/%2Fetc/@values");
}

TEST_F(SettingsStoreTest, FailedWriteKeepsTheOldValues) {
  ASSERT_TRUE(WriteSetting(key_, "Keep", "1", false));
  AtomicWriteFaults faults;
  // Both writes below need more than 4 bytes ("Keep=2\n" alone is 7), so they break off partway.
  // They also differ in the last argument, which covers both of its settings.
  faults.fail_after_bytes = 4;
  SetAtomicWriteFaultsForTesting(faults);
  EXPECT_FALSE(WriteSetting(key_, "Keep", "2", true));
  EXPECT_FALSE(WriteSetting(key_, "Other", "3", false));
  SetAtomicWriteFaultsForTesting({});
  EXPECT_EQ(ReadSetting(key_, "Keep"), "1");
  EXPECT_EQ(ReadSetting(key_, "Other"), std::nullopt);
}

// Two engines sharing one key each rewrite the whole values file; without a lock one would drop
// the other's names. flock excludes separate opens even within one process, so threads show it.
TEST_F(SettingsStoreTest, WritersSharingAKeyKeepEachOthersValues) {
  constexpr int kEach = 40;
  auto writer = [this](char who) {
    // Results are not checked in the threads; a lost write shows up below as a missing name. The
    // names a0 to a39 and b0 to b39 do not overlap, so 80 values have to survive.
    for (int i = 0; i < kEach; ++i) WriteSetting(key_, std::string(1, who) + std::to_string(i), "v", false);
  };
  std::thread a(writer, 'a'), b(writer, 'b');
  a.join();
  b.join();
  for (char who : {'a', 'b'}) {
    for (int i = 0; i < kEach; ++i)
      EXPECT_EQ(ReadSetting(key_, std::string(1, who) + std::to_string(i)), "v");
  }
}

TEST_F(SettingsStoreTest, TheNextWriteRemovesTheTempFileOfAKilledOne) {
  ASSERT_TRUE(WriteSetting(key_, "A", "1", false));
  fs::path folder = *SettingsKeyFolder(key_);
  ASSERT_TRUE(AtomicWriteFile(folder / "@values.tmp-99999-0", "A=half", false));
  // This name has the .tmp- part but does not start with @values, so the cleanup has to match the
  // whole prefix.
  ASSERT_TRUE(AtomicWriteFile(folder / "keep.tmp-1", "not ours", false));
  ASSERT_TRUE(WriteSetting(key_, "B", "2", false));
  EXPECT_FALSE(fs::exists(folder / "@values.tmp-99999-0"));
  EXPECT_TRUE(fs::exists(folder / "keep.tmp-1"));
  EXPECT_EQ(ValuesFileText(key_), "A=1\nB=2\n");
}

TEST_F(SettingsStoreTest, HandEditedLinesSurviveARewrite) {
  fs::path file = *SettingsKeyFolder(key_) / "@values";
  // The first line has no '=', the second has an escape without hex digits and the third lacks its
  // newline. A rewrite keeps the first two as they are and ends the third before adding B.
  ASSERT_TRUE(AtomicWriteFile(file, "just a note\nBroken=%zz\nA=1"));
  EXPECT_EQ(ReadSetting(key_, "Broken"), std::nullopt);
  ASSERT_TRUE(WriteSetting(key_, "B", "2", false));
  EXPECT_EQ(ValuesFileText(key_), "just a note\nBroken=%zz\nA=1\nB=2\n");
}

TEST_F(SettingsStoreTest, DeleteKeyRemovesTheTreeOnly) {
  SettingsKey sibling{"HKEY_CURRENT_USER", "Software", "OTHER_GAME", "X"};
  ASSERT_TRUE(WriteSetting(key_, "a", "1", false));
  ASSERT_TRUE(WriteSetting(sibling, "a", "2", false));
  // A shorter key deletes what lies below it, here key_ one level down, and the lower-case
  // spelling reaches the same folder.
  EXPECT_TRUE(DeleteKey({"HKEY_CURRENT_USER", "Software", "sorvin_system"}));
  EXPECT_EQ(ReadSetting(key_, "a"), std::nullopt);
  EXPECT_EQ(ReadSetting(sibling, "a"), "2");
  EXPECT_TRUE(DeleteKey(key_));  // already gone
  // The empty component makes the key invalid; if it were skipped, the call would name the whole
  // HKEY_CURRENT_USER folder.
  EXPECT_FALSE(DeleteKey({"HKEY_CURRENT_USER", ""}));
}

// The root comes from the environment; restores it afterwards.
class SettingsRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Save("XDG_CONFIG_HOME", xdg_);
    Save("HOME", home_);
  }
  void TearDown() override {
    Restore("XDG_CONFIG_HOME", xdg_);
    Restore("HOME", home_);
  }
  // An unset variable leaves the slot empty, which keeps it apart from one set to an empty string,
  // so Restore can unset it again. The value is copied because a later setenv may invalidate the
  // pointer from getenv.
  static void Save(const char* name, std::optional<std::string>& slot) {
    if (const char* v = getenv(name)) slot = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) {
    if (slot) {
      setenv(name, slot->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::optional<std::string> xdg_, home_;
};

TEST_F(SettingsRootTest, XdgWhenAbsoluteElseHome) {
  setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(SettingsRoot(), fs::path("/tmp/xdg/sorvin"));
  // The XDG rules have a relative path ignored, so the root falls back to HOME just as when the
  // variable is unset.
  setenv("XDG_CONFIG_HOME", "relative/xdg", 1);
  EXPECT_EQ(SettingsRoot(), fs::path("/home/player/.config/sorvin"));
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsRoot(), fs::path("/home/player/.config/sorvin"));
}

}  // namespace
}  // namespace sorvin
