/*
 * Checks the registry functions against a settings store in a temporary folder: integers kept as
 * text, defaults for unusable values, names, small buffers, the files on disk and failed writes. A
 * value is addressed by two path names and its own name. Tests write through one function and read
 * back through another, or list the folder, so both directions have to agree. The settings root
 * and the write faults are global, and TearDown clears both.
 */
#include "host/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "tests/support/temp_folder.h"

namespace sorvin {
namespace {

// The two path levels below the software folder; they appear in lower case in the file lists
// further down.
constexpr const char* kG = "SORVIN_SYSTEM";
constexpr const char* kL = "SORVIN_RUNTIME";

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { SetSettingsRootForTesting(dir_.path()); }
  void TearDown() override {
    SetSettingsRootForTesting({});
    SetAtomicWriteFaultsForTesting({});
  }
  // The buffer takes 511 bytes and the terminator. The result code is optional, for tests that
  // care about the text alone.
  std::string ReadString(const char* name, const char* def, int* result = nullptr) {
    char buf[512];
    int r = ReadRegString(kG, kL, name, def, buf, sizeof buf);
    if (result) *result = r;
    return buf;
  }
  test::TempFolder dir_;
};

TEST_F(RegistryTest, IntegersAreDecimalText) {
  EXPECT_EQ(WriteRegInt(kG, kL, "WinPosX", -9999), 0);
  EXPECT_EQ(ReadString("WinPosX", ""), "-9999");
  EXPECT_EQ(ReadRegInt(kG, kL, "WinPosX", 5), -9999);
  EXPECT_EQ(WriteRegString(kG, kL, "Word", "abc"), 0);
  EXPECT_EQ(ReadRegInt(kG, kL, "Word", 5), 0);  // present but no number: 0, not the default
  // 123456789012 is above the int32_t range and is clamped instead of wrapping.
  EXPECT_EQ(WriteRegString(kG, kL, "Huge", "123456789012"), 0);
  EXPECT_EQ(ReadRegInt(kG, kL, "Huge", 5), INT32_MAX);
  EXPECT_EQ(ReadRegInt(kG, kL, "Missing", 5), 5);
}

// The limit belongs to the value, not to the caller's buffer: 511 bytes are read whole, while 600
// count as missing even for an integer read. A value that is merely too big for a small buffer is
// cut and still gives 0.
TEST_F(RegistryTest, MissingOrTooLongValuesReadAsTheDefault) {
  int r = 0;
  EXPECT_EQ(ReadString("Missing", "dflt", &r), "dflt");
  EXPECT_EQ(r, -1);
  ASSERT_EQ(WriteRegString(kG, kL, "Long", std::string(600, 'x')), 0);
  EXPECT_EQ(ReadString("Long", "dflt", &r), "dflt");
  EXPECT_EQ(r, -1);
  EXPECT_EQ(ReadRegInt(kG, kL, "Long", 7), 7);
  ASSERT_EQ(WriteRegString(kG, kL, "Edge", std::string(511, 'y')), 0);
  EXPECT_EQ(ReadString("Edge", "dflt", &r), std::string(511, 'y'));
  EXPECT_EQ(r, 0);
}

TEST_F(RegistryTest, NamesIgnoreCaseAndValuesCannotAddNames) {
  ASSERT_EQ(WriteRegString(kG, kL, "MusicVolume", "800"), 0);
  EXPECT_EQ(ReadRegInt(kG, kL, "musicvolume", 0), 800);
  // The line break must survive as part of the value. If it split the entry, X would read as 1
  // instead of the default -3.
  ASSERT_EQ(WriteRegString(kG, kL, "Note", "a\nX=1"), 0);
  EXPECT_EQ(ReadString("Note", ""), "a\nX=1");
  EXPECT_EQ(ReadRegInt(kG, kL, "X", -3), -3);
}

TEST_F(RegistryTest, ReadIntoSmallBuffersAndAliasedDefaults) {
  ASSERT_EQ(WriteRegString(kG, kL, "Title", "ab\x95\x5C"), 0);
  // Room for three bytes and the terminator. The third would be the lead byte 0x95 without its
  // second half, so the text ends after "ab".
  char buf[4];
  EXPECT_EQ(ReadRegString(kG, kL, "Title", "", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "ab");  // "表" does not fit whole
  char same[16] = "keep me";
  // Default and buffer are the same memory here, so the default has to survive being copied onto
  // itself.
  EXPECT_EQ(ReadRegString(kG, kL, "Missing", same, same, sizeof same), -1);
  EXPECT_STREQ(same, "keep me");
  char untouched = '#';
  // With size 0 not even a terminator is written, yet the value counts as found.
  EXPECT_EQ(ReadRegString(kG, kL, "Title", "", &untouched, 0), 0);
  EXPECT_EQ(untouched, '#');
}

TEST_F(RegistryTest, GameNamesStayUnderTheRoot) {
  ASSERT_EQ(WriteRegString("../..", "../../x", "A", "1"), 0);
  char buf[8];
  EXPECT_EQ(ReadRegString("../..", "../../x", "A", "", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "1");
  // Dots and slashes are percent-encoded, so a name like "../.." becomes one folder name and
  // cannot climb out of the root.
  EXPECT_EQ(dir_.ListFiles(),
            "hkey_current_user/software/%2E%2E%2F%2E%2E/%2E%2E%2F%2E%2E%2Fx/@lock "
            "hkey_current_user/software/%2E%2E%2F%2E%2E/%2E%2E%2F%2E%2E%2Fx/@values");
  EXPECT_EQ(WriteRegString("", kL, "A", "1"), -1);
}

TEST_F(RegistryTest, FlushLeavesNoTempFileAndFailuresChangeNothing) {
  ASSERT_EQ(WriteRegStringFlush(kG, kL, "AbnormalTerminateFlg", "1"), 0);
  EXPECT_EQ(dir_.ListFiles(),
            "hkey_current_user/software/sorvin_system/sorvin_runtime/@lock "
            "hkey_current_user/software/sorvin_system/sorvin_runtime/@values");
  // First the fsync fails, then just the rename, as faults is cleared in between. Both writes must
  // report -1, keep the stored 1 and leave no extra file. The default 9 would show up if the value
  // had been lost.
  AtomicWriteFaults faults;
  faults.fail_fsync = true;
  SetAtomicWriteFaultsForTesting(faults);
  EXPECT_EQ(WriteRegStringFlush(kG, kL, "AbnormalTerminateFlg", "0"), -1);
  faults = {};
  faults.fail_rename = true;
  SetAtomicWriteFaultsForTesting(faults);
  EXPECT_EQ(WriteRegInt(kG, kL, "AbnormalTerminateFlg", 0), -1);
  SetAtomicWriteFaultsForTesting({});
  EXPECT_EQ(ReadRegInt(kG, kL, "AbnormalTerminateFlg", 9), 1);
  EXPECT_EQ(dir_.ListFiles(),
            "hkey_current_user/software/sorvin_system/sorvin_runtime/@lock "
            "hkey_current_user/software/sorvin_system/sorvin_runtime/@values");
}

}  // namespace
}  // namespace sorvin
