// The streaming thread opens files while the main thread registers and releases data sets.
#include <atomic>
#include <thread>

#include "tests/host/file_layer_fixture.h"

namespace sorvin::test {
namespace {

using FileLayerThreadTest = FileLayerTest;

// v0.ogg is in both the voice folder and data.arc, so whichever moment the reader hits, one of the
// two must answer.
TEST_F(FileLayerThreadTest, LookupsOnAnotherThreadSurviveReRegistration) {
  for (int i = 0; i < 50; ++i) Write("voice/v" + std::to_string(i) + ".ogg", "voice");
  WriteArc("data.arc", ArcVersion::kV1, {{"v0.ogg", "arc"}});
  ASSERT_EQ(RegisterArchiveSource("voice", true), 0);
  ASSERT_EQ(RegisterArchiveSource("data", false), 1);
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::thread reader([&] {
    while (!stop) {
      std::string got = Contents("v0.ogg");
      if (got != "voice" && got != "arc") ++wrong;
      GetDataFileSize("v7.ogg");
    }
  });
  for (int i = 0; i < 100; ++i) {
    ReleaseArchiveSource("voice");
    RegisterArchiveSource("voice", true);
  }
  stop = true;
  // The reader must have ended before TearDown resets the layer it uses.
  reader.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace sorvin::test
