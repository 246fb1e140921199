// The IPC record reader on a byte stream from a peer, fed in pieces whose sizes come from the
// input itself: every record it gives must be whole and within the limit.
#include <cstddef>
#include <cstdint>

#include "platform/ipc_record.h"

using namespace sorvin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr uint32_t kLimit = 4096;
  IpcRecordReader reader(kLimit);
  size_t at = 0;
  while (at < size) {
    size_t piece = 1 + data[at] % 37;
    if (piece > size - at) piece = size - at;
    reader.Feed(std::string_view(reinterpret_cast<const char*>(data) + at, piece));
    at += piece;
    IpcRecord r;
    IpcRecordReader::Status st;
    while ((st = reader.Next(r)) == IpcRecordReader::Status::kRecord) {
      if (r.kind == IpcKind::kData ? r.data.size() != r.lparam || r.data.size() > kLimit : !r.data.empty())
        __builtin_trap();
      if (EncodeIpcRecord(r).size() != kIpcHeaderSize + r.data.size()) __builtin_trap();
    }
    if (st == IpcRecordReader::Status::kBad && !reader.bad()) __builtin_trap();
  }
  return 0;
}
