// Archive tables: accepted layouts, the damaged ones, and member reads at the right place.
#include <cstdio>
#include <functional>

#include "host/archive_table.h"
#include "host/crc32.h"
#include "platform/text_encoding.h"
#include "tests/host/file_layer_fixture.h"

namespace sorvin::test {
namespace {

// Members of 12, 1 and 300 bytes: the 1-byte one is shorter than the 16-byte head asked for
// further down, the 300-byte one longer. The damage cases index records by their place in the
// sorted table, so record 0 need not be one.png.
std::vector<ArcMember> ThreeMembers() {
  return {{"one.png", "first member"}, {"two.bmp", "2"}, {"three.ogg", std::string(300, 'x')}};
}

using FileLayerArchiveTest = FileLayerTest;

TEST_F(FileLayerArchiveTest, WellFormedArchivesLoadAndReadEachMember) {
  struct Case {
    const char* label;
    ArcVersion version;
    ArcDamage layout;
  };
  const Case cases[] = {
      {"v1", ArcVersion::kV1, {}},
      {"v2", ArcVersion::kV2, {}},
      {"v2 with a gap before the last member", ArcVersion::kV2, ArcDamage::GapBeforeLast(17)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A loaded archive is kept when its name is registered again, so without this reset the second
    // case would still be served from the first case's table.
    ResetFileLayerForTesting();
    WriteArc("data.arc", c.version, ThreeMembers(), c.layout);
    ASSERT_EQ(RegisterArchiveSource("data", false), 1);
    for (const ArcMember& m : ThreeMembers()) {
      EXPECT_EQ(Contents(m.name), m.data);
      EXPECT_EQ(GetDataFileSize(m.name), static_cast<int32_t>(m.data.size()));
      TDataFileLocation where;
      ASSERT_TRUE(LocateDataFile(m.name, where));
      std::FILE* f = OpenDataFile(m.name, "rb");
      ASSERT_NE(f, nullptr);
      // The stream is the archive itself, already placed at the member's first byte. Its position
      // is therefore the located offset and not 0, and a caller that seeks must count from there.
      EXPECT_EQ(static_cast<uint64_t>(std::ftell(f)), where.offset);
      std::fclose(f);
      EXPECT_EQ(GetDataFilePath(m.name), Abs("data.arc"));
    }
    EXPECT_EQ(Contents("absent.png"), "<none>");
    EXPECT_EQ(GetDataFileTime("one.png"), 0u) << "archive members have no time of their own";
  }
}

// A valid V2 archive whose one member is 2 GiB less a page, stored sparse: only its first bytes
// are on disk, so reading it whole would cost 2 GiB of memory and time.
void WriteHugeMemberArchive(const std::string& path, std::string_view name, std::string_view head) {
  // The member starts right after the header and a single 12-byte record. 0x7FFFF000 is 2^31 -
  // 4096, so the size still fits a signed 32-bit integer.
  constexpr uint32_t kOffset = kArchiveHeaderSize + 12, kSize = 0x7FFFF000u;
  std::string bytes(kArchiveMagicV2, 16);
  auto le32 = [&bytes](uint32_t v) {
    // Writes the low byte first: 1 becomes 01 00 00 00.
    for (int k = 0; k < 4; ++k) bytes += static_cast<char>(v >> (8 * k));
  };
  // The 16 magic bytes, three header words (1, 0, 0) and three record words (name hash, offset,
  // size) make 40 bytes. The head appended next lands at kOffset as long as kArchiveHeaderSize is
  // 28.
  le32(1), le32(0), le32(0), le32(DataFileNameHash(name)), le32(kOffset), le32(kSize);
  bytes += head;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
  // The file has to be closed before this, so that the buffered bytes are in it. Growing it to
  // offset + size puts the member's end exactly at the end of the file; a V2 archive even one byte
  // short is refused as damaged.
  std::filesystem::resize_file(path, uint64_t{kOffset} + kSize);
}

TEST_F(FileLayerArchiveTest, AMemberThatFailsItsHeaderCheckIsNotReadWhole) {
  WriteHugeMemberArchive(Abs("scenario.arc"), "start.sno", "NotAnObject.....rest");
  ASSERT_EQ(RegisterArchiveSource("scenario", false), 1);
  // Static storage lets the lambda write these without a capture.
  static uint64_t seen_size;
  static std::string seen_head;
  auto refuse = [](std::string_view head, uint64_t size) {
    seen_head = head, seen_size = size;
    return false;
  };
  std::string out;
  EXPECT_FALSE(ReadDataFileIf("start.sno", 16, refuse, out));
  EXPECT_EQ(seen_head, "NotAnObject.....");
  EXPECT_EQ(seen_size, 0x7FFFF000u);
  EXPECT_TRUE(out.empty());
  // The capacity is checked as well as the content, because a string that was filled and then
  // cleared is empty but keeps its memory. The limit of 1 MiB is far below the member's size.
  EXPECT_LT(out.capacity(), size_t{1} << 20) << "the member was read past its header";

  // A file that passes comes whole, also when it is shorter than the head asked for.
  WriteArc("data.arc", ArcVersion::kV2, ThreeMembers());
  ASSERT_EQ(RegisterArchiveSource("data", false), 1);
  auto accept = [](std::string_view, uint64_t) { return true; };
  ASSERT_TRUE(ReadDataFileIf("three.ogg", 16, accept, out));
  EXPECT_EQ(out, std::string(300, 'x'));
  ASSERT_TRUE(ReadDataFileIf("two.bmp", 16, accept, out));
  EXPECT_EQ(out, "2");
}

// An archive without members registers with 1 like a full one, and a lookup passes through both
// and ends as not found.
TEST_F(FileLayerArchiveTest, EmptyArchivesOfBothVersionsAreValid) {
  WriteArc("a.arc", ArcVersion::kV1, {});
  WriteArc("b.arc", ArcVersion::kV2, {});
  EXPECT_EQ(RegisterArchiveSource("a", false), 1);
  EXPECT_EQ(RegisterArchiveSource("b", false), 1);
  EXPECT_EQ(Contents("x.png"), "<none>");
}

TEST_F(FileLayerArchiveTest, DamagedArchivesAreReportedAndEndTheProcess) {
  // Byte position of record i in the table. The cases below patch the offset at +4 within a record
  // and, for V2, the size at +8.
  auto record = [](ArcVersion v, size_t i) { return kArcTableOffset + i * ArcRecordSize(v); };
  struct Case {
    const char* label;
    // A std::function holds both the builders without a capture and those that use record, and
    // each archive is built when its case runs.
    std::function<std::string()> bytes;
  };
  const Case cases[] = {
      {"truncated header", [] { return BuildArchive(ArcVersion::kV1, ThreeMembers()).substr(0, 20); }},
      {"wrong magic", [] { return BuildArchive(ArcVersion::kV2, ThreeMembers(), ArcDamage::WrongMagic()); }},
      {"v1 one byte long",
       [] { return BuildArchive(ArcVersion::kV1, ThreeMembers(), ArcDamage::LengthChange(1)); }},
      {"v1 one byte short",
       [] { return BuildArchive(ArcVersion::kV1, ThreeMembers(), ArcDamage::LengthChange(-1)); }},
      {"v2 one byte short",
       [] { return BuildArchive(ArcVersion::kV2, ThreeMembers(), ArcDamage::LengthChange(-1)); }},
      {"count past the end",
       [] { return BuildArchive(ArcVersion::kV2, ThreeMembers(), ArcDamage::Count(40)); }},
      {"huge count (v1)",
       [] { return BuildArchive(ArcVersion::kV1, ThreeMembers(), ArcDamage::Count(0xFFFFFFFFu)); }},
      {"huge count (v2)",
       [] { return BuildArchive(ArcVersion::kV2, ThreeMembers(), ArcDamage::Count(0x15555556u)); }},
      {"unsorted table",
       [] { return BuildArchive(ArcVersion::kV2, ThreeMembers(), ArcDamage::ReverseTable()); }},
      {"v2 offset past the end",
       [&] {
         std::string b = BuildArchive(ArcVersion::kV2, ThreeMembers());
         PutLe32(b, record(ArcVersion::kV2, 0) + 4, 0x7FFFFFF0u);
         return b;
       }},
      {"v2 offset + size wraps 32 bits",
       [&] {
         std::string b = BuildArchive(ArcVersion::kV2, ThreeMembers());
         // 0xFFFFFFF0 + 0x20 is 0x100000010, which cut to 32 bits is 0x10 and would seem to lie
         // inside the file. The range check has to be done in a wider type to refuse it.
         PutLe32(b, record(ArcVersion::kV2, 2) + 4, 0xFFFFFFF0u);
         PutLe32(b, record(ArcVersion::kV2, 2) + 8, 0x20u);
         return b;
       }},
      {"v2 member inside the table",
       [&] {
         std::string b = BuildArchive(ArcVersion::kV2, ThreeMembers());
         // Offset 4 lies within the archive's leading magic, so the range is inside the file but
         // not in the member data.
         PutLe32(b, record(ArcVersion::kV2, 0) + 4, 4);
         return b;
       }},
      {"v1 offsets going backwards",
       [&] {
         std::string b = BuildArchive(ArcVersion::kV1, ThreeMembers());
         // record(kV1, 4) serves here as a plain file offset. Record 1 gets that offset and record
         // 2 one less, so the offsets step back by a single byte.
         PutLe32(b, record(ArcVersion::kV1, 1) + 4, static_cast<uint32_t>(record(ArcVersion::kV1, 4)));
         PutLe32(b, record(ArcVersion::kV1, 2) + 4, static_cast<uint32_t>(record(ArcVersion::kV1, 4) - 1));
         return b;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ResetFileLayerForTesting();
    Write("data.arc", c.bytes());
    // The boxes add up over the cases, so the count is taken anew for each. Without it, a case
    // that shows no box could pass on the text left by the one before.
    size_t before = boxes_.shown().size();
    boxes_.Answer(BoxAnswer::kOk);
    // A try block is used because the exit code inside the exception is checked too; a plain throw
    // assertion would prove the type alone.
    try {
      RegisterArchiveSource("data", false);
      ADD_FAILURE() << "accepted";
    } catch (const QuitCalled& q) {
      EXPECT_EQ(q.code, -1);
    }
    ASSERT_EQ(boxes_.shown().size(), before + 1);
    EXPECT_EQ(boxes_.TextsUtf8().back(), "ファイル[data]が破損しています。再インストールしてください");
  }
}

TEST_F(FileLayerArchiveTest, RegisteringALoadedArchiveAgainKeepsIt) {
  WriteArc("data.arc", ArcVersion::kV1, ThreeMembers());
  ASSERT_EQ(RegisterArchiveSource("data", false), 1);
  // Even a damaged file on disk is not read again while the table is loaded.
  Write("data.arc", "garbage");
  // Reading the garbage would bring up the damage box and quit, so the result 1 shows that the
  // loaded table was kept. It also shows that data set names match without regard to case.
  EXPECT_EQ(RegisterArchiveSource("DATA", false), 1);
}

}  // namespace
}  // namespace sorvin::test
