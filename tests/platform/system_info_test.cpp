/*
 * Checks that the running machine reports its processors and free memory, and that a MemAvailable
 * line becomes bytes or, when missing or malformed, nullopt.
 */
#include "platform/system_info.h"

#include <gtest/gtest.h>

namespace sorvin {
namespace {

TEST(SystemInfo, ProcessorsAndMemoryAreReported) {
  EXPECT_GE(QueryProcessorCount(), 1);
  auto mem = QueryAvailableMemory();
  ASSERT_TRUE(mem.has_value());
  EXPECT_GT(*mem, 0u);
}

TEST(SystemInfo, MemAvailableLineIsParsedInBytes) {
  const char* meminfo =
      "MemTotal:       65536000 kB\nMemFree:         1000 kB\nMemAvailable:   12345678 kB\n";
  EXPECT_EQ(ParseMemAvailable(meminfo), uint64_t{12345678} * 1024);
  EXPECT_EQ(ParseMemAvailable("MemFree: 5 kB\n"), std::nullopt);
  EXPECT_EQ(ParseMemAvailable("MemAvailable: lots\n"), std::nullopt);
  // This number does not fit in 64 bits; it is rejected instead of wrapping.
  EXPECT_EQ(ParseMemAvailable("MemAvailable: 99999999999999999999 kB"), std::nullopt);
}

}  // namespace
}  // namespace sorvin
