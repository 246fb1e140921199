/*
 * Encodes records to bytes and checks what the stream reader makes of them. Bytes enter through
 * Feed, and Next is then called until it stops returning records, because one piece may complete
 * several records or none. After a bad header the reader keeps answering kBad, even when a valid
 * record follows.
 */
#include "platform/ipc_record.h"

#include <gtest/gtest.h>

namespace sorvin {
namespace {

TEST(IpcRecord, RecordsSurviveAnySplitOfTheStream) {
  IpcRecord notice{0xA000, 1, 0xFFFFFFFF, IpcKind::kNotice, {}};
  // The explicit length keeps the zero byte inside the data, which must not end it.
  IpcRecord data = IpcData(2, std::string("ab\0c", 4));
  std::string stream = EncodeIpcRecord(notice) + EncodeIpcRecord(data) + EncodeIpcRecord(IpcData(0, ""));
  ASSERT_EQ(stream.size(), 3 * kIpcHeaderSize + 4);
  EXPECT_EQ(stream.substr(0, 4), std::string("\x00\xA0\x00\x00", 4)) << "little-endian";
  // Steps of 1 and 5 cut through headers, while the last step delivers all three records in one
  // Feed.
  for (size_t step : {size_t{1}, size_t{5}, size_t{16}, stream.size()}) {
    IpcRecordReader reader(16);
    std::vector<IpcRecord> got;
    for (size_t at = 0; at < stream.size(); at += step) {
      reader.Feed(std::string_view(stream).substr(at, step));
      IpcRecord r;
      while (reader.Next(r) == IpcRecordReader::Status::kRecord) got.push_back(r);
    }
    ASSERT_EQ(got.size(), 3u) << step;
    EXPECT_EQ(got[0].lparam, 0xFFFFFFFFu);
    EXPECT_EQ(got[0].kind, IpcKind::kNotice);
    EXPECT_EQ(got[1].data, std::string("ab\0c", 4));
    EXPECT_EQ(got[1].wparam, 2u);
    EXPECT_EQ(got[2].data, "");
  }
}

TEST(IpcRecord, ABadHeaderSpoilsTheStreamForGood) {
  struct Case {
    const char* what;
    IpcRecord r;
    const char* why;
  } cases[] = {
      {"larger than the limit", IpcData(1, std::string(17, 'x')), "17 bytes"},
      {"unknown kind", {1, 2, 3, static_cast<IpcKind>(9), {}}, "kind 9"},
      {"no kind", {1, 2, 3, static_cast<IpcKind>(0), {}}, "kind 0"},
  };
  for (const Case& c : cases) {
    // The limit of 16 applies to the data, so 17 bytes is the smallest size refused.
    IpcRecordReader reader(16);
    reader.Feed(EncodeIpcRecord(c.r));
    IpcRecord r;
    std::string why;
    EXPECT_EQ(reader.Next(r, &why), IpcRecordReader::Status::kBad) << c.what;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    reader.Feed(EncodeIpcRecord({1, 2, 3, IpcKind::kRequest, {}}));
    EXPECT_EQ(reader.Next(r), IpcRecordReader::Status::kBad) << "nothing after it is read";
  }
}

TEST(IpcRecord, ADataRecordUnderAnotherMessageIsBad) {
  IpcRecord r = IpcData(1, "abcd");
  // Changes only the message number. The kind and the 4-byte length stay acceptable, so the
  // mismatch alone must cause the refusal.
  r.message = 0x10;
  IpcRecordReader reader(16);
  reader.Feed(EncodeIpcRecord(r));
  EXPECT_EQ(reader.Next(r), IpcRecordReader::Status::kBad);
}

}  // namespace
}  // namespace sorvin
