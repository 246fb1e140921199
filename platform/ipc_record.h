// The records of the local message channel that stands in for cross-process window messages:
// a 16-byte little-endian header {message, wParam, lParam, kind}, followed by the bytes of a
// data record. Handles, never pointers, travel in the 32-bit fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvin {

constexpr size_t kIpcHeaderSize = 16;
constexpr uint32_t kIpcCopyData = 0x004A;  // the message number of every data record

enum class IpcKind : uint32_t {
  kRequest = 1,  // a message that wants a reply record
  kNotice = 2,   // a message sent and not waited for
  kReply = 3,    // message: the request's number; lParam: the result
  kData = 4,     // message kIpcCopyData; wParam: data kind; lParam: byte count; the bytes follow
};

struct IpcRecord {
  uint32_t message = 0;
  uint32_t wparam = 0;
  uint32_t lparam = 0;
  IpcKind kind = IpcKind::kNotice;
  std::string data;  // data records only
};

IpcRecord IpcData(uint32_t data_kind, std::string_view bytes);
std::string EncodeIpcRecord(const IpcRecord& r);

// Cuts records out of a byte stream that came from the peer. Every header is checked before its
// data is awaited: an unknown kind, a data record whose message or size is wrong or whose size
// exceeds the reader's limit, or bytes after a bad header make the stream bad for good.
class IpcRecordReader {
 public:
  explicit IpcRecordReader(uint32_t max_data) : max_data_(max_data) {}

  enum class Status { kRecord, kNeedMore, kBad };
  void Feed(std::string_view bytes);
  // The next whole record; `why` says what was wrong when the stream is bad.
  Status Next(IpcRecord& out, std::string* why = nullptr);
  bool bad() const { return bad_; }

 private:
  Status Fail(std::string reason, std::string* why);

  uint32_t max_data_;
  std::string pending_;
  size_t start_ = 0;  // consumed bytes at the front of pending_
  bool bad_ = false;
  std::string reason_;
};

}  // namespace sorvin
