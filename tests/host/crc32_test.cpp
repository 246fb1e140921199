#include "host/crc32.h"

#include <gtest/gtest.h>

namespace sorvin {
namespace {

TEST(Crc32, CheckValueAndEmptyText) {
  EXPECT_EQ(Crc32String("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32String(""), 0u);
  EXPECT_NE(Crc32String("a"), Crc32String("A"));
}

TEST(Crc32, DataFileNamesHashWithoutFolderAndCase) {
  EXPECT_EQ(DataFileNameHash("BG\\Title.PNG"), Crc32String("title.png"));
  // The trail byte 0x5C of "表" is not a folder separator and is not lowered.
  EXPECT_EQ(DataFileNameHash("\x95\x5C.BMP"), Crc32String("\x95\x5C.bmp"));
}

}  // namespace
}  // namespace sorvin
