// The archive disk cache: copied once, refreshed when the original is newer, dropped when the
// original cannot be opened, and found first through the prefix folder.
#include <filesystem>

#include "platform/clock.h"
#include "platform/files.h"
#include "tests/host/file_layer_fixture.h"

namespace sorvin::test {
namespace {

// Each test starts with an original archive, a named cache folder and no copy yet. The fake clock
// stands in for the real one, so the waits between retries can be measured exactly.
class FileLayerCacheTest : public FileLayerTest {
 public:
  void SetUp() override {
    // The base comes first: it enters the temporary folder and resets the file layer, which would
    // otherwise undo the cache folder set below.
    FileLayerTest::SetUp();
    previous_clock_ = SetClock(&clock_);
    WriteArc("data.arc", ArcVersion::kV2, {{"a.png", "original"}});
    SetDiskCacheFolder("devcache", false);
  }
  void TearDown() override {
    // The clock was installed by address and dies with the fixture, so the previous one must be
    // back before that.
    SetClock(previous_clock_);
    FileLayerTest::TearDown();
  }
  std::string CopyPath() const { return Abs("devcache/data.arc"); }
  // Reads the copy with plain stdio, outside the file layer, so what is checked is the file on
  // disk and not what a lookup would choose.
  std::string CopyBytes() const {
    std::string out;
    std::FILE* f = std::fopen(CopyPath().c_str(), "rb");
    if (!f) return "<none>";
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
  }
  std::string OriginalBytes() const { return BuildArchive(ArcVersion::kV2, {{"a.png", "original"}}); }
  void ExpectInfo(const std::string& text) {
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.TextsUtf8().back(), text);
  }

  FakeClock clock_;
  Clock* previous_clock_ = nullptr;
};

TEST_F(FileLayerCacheTest, CopiesOnceAndRefreshesWhenTheOriginalIsNewer) {
  boxes_.Answer(BoxAnswer::kOk);
  CacheArchiveOnDisk("data");
  ExpectInfo("[data]が新規に作成されました。キャッシュします");
  EXPECT_EQ(CopyBytes(), OriginalBytes());
  // The copy takes over the original's time. Later calls can then tell a newer original by
  // comparing the two.
  EXPECT_EQ(HostFileTime(CopyPath()), HostFileTime(Abs("data.arc")));

  CacheArchiveOnDisk("data");  // unchanged: no box, no copy
  EXPECT_EQ(boxes_.shown().size(), 1u);

  uint64_t copied = HostFileTime(CopyPath()).value();
  ASSERT_TRUE(SetHostFileTime(Abs("data.arc"), copied + 2500));  // within the allowed slack
  CacheArchiveOnDisk("data");
  EXPECT_EQ(boxes_.shown().size(), 1u);

  WriteArc("data.arc", ArcVersion::kV2, {{"a.png", "changed!"}});
  // The time is set after the rewrite, since writing the file stamps it with the current time. A
  // lead of 2500 was tolerated above; 10000000 is past the slack and brings a new copy.
  ASSERT_TRUE(SetHostFileTime(Abs("data.arc"), copied + 10000000));
  boxes_.Answer(BoxAnswer::kOk);
  CacheArchiveOnDisk("data");
  ExpectInfo("[data]が更新されました。キャッシュします");
  EXPECT_EQ(CopyBytes(), BuildArchive(ArcVersion::kV2, {{"a.png", "changed!"}}));

  // The copy shadows the original once the cache is the prefix folder.
  SetArchivePrefixFolder("devcache");
  ASSERT_EQ(RegisterArchiveSource("data", false), 1);
  EXPECT_EQ(GetDataFilePath("a.png"), CopyPath());
  EXPECT_EQ(Contents("a.png"), "changed!");
  for (const auto& e : std::filesystem::directory_iterator(Abs("devcache"))) {
    EXPECT_EQ(e.path().filename(), "data.arc") << "no temporary file left behind";
  }
}

TEST_F(FileLayerCacheTest, DiscardFlagCopiesAgain) {
  boxes_.Answer(BoxAnswer::kOk);
  CacheArchiveOnDisk("data");
  SetDiskCacheFolder("devcache", true);
  boxes_.Answer(BoxAnswer::kOk);
  CacheArchiveOnDisk("data");
  ExpectInfo("[data]が新規に作成されました。キャッシュします");
  // Both boxes carry the same text and ExpectInfo looks at the last one, so the count is what
  // proves that the second call copied again.
  EXPECT_EQ(boxes_.shown().size(), 2u);
  EXPECT_EQ(CopyBytes(), OriginalBytes());
}

TEST_F(FileLayerCacheTest, MissingOriginalDropsTheCopyAfterRetrying) {
  boxes_.Answer(BoxAnswer::kOk);
  CacheArchiveOnDisk("data");
  std::filesystem::remove(Abs("data.arc"));
  uint32_t start = clock_.NowMs();
  boxes_.Answer(BoxAnswer::kOk);
  CacheArchiveOnDisk("data");
  EXPECT_EQ(clock_.NowMs() - start, 100u) << "20 more tries, 5 ms apart";
  ExpectInfo("[data]のオリジナルファイルが開けません。キャッシュを消去します");
  EXPECT_EQ(CopyBytes(), "<none>");

  // No original and no copy: nothing at all.
  CacheArchiveOnDisk("data");
  // The two boxes are those for the copy and for its removal. With no copy to drop, the call
  // returns without retrying, so the clock stays at 100 ms as well.
  EXPECT_EQ(boxes_.shown().size(), 2u);
  EXPECT_EQ(clock_.NowMs() - start, 100u);
}

TEST_F(FileLayerCacheTest, NothingWithoutACacheFolder) {
  SetDiskCacheFolder("", false);
  CacheArchiveOnDisk("data");
  EXPECT_TRUE(boxes_.shown().empty());
  // SetUp has already named this folder, so its absence also shows that naming a cache folder does
  // not create it.
  EXPECT_FALSE(std::filesystem::exists(Abs("devcache")));
}

}  // namespace
}  // namespace sorvin::test
