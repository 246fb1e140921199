/*
 * Turns records into bytes for the channel and cuts them out of the received stream again.
 * Received bytes go in through Feed in pieces of any size, and Next is then called until it stops
 * returning kRecord. The first malformed header puts the reader into a lasting failed state that
 * keeps its reason.
 */
#include "platform/ipc_record.h"

#include "platform/byte_reader.h"
#include "platform/byte_writer.h"

namespace sorvin {

IpcRecord IpcData(uint32_t data_kind, std::string_view bytes) {
  IpcRecord r;
  r.message = kIpcCopyData;
  r.wparam = data_kind;
  r.lparam = static_cast<uint32_t>(bytes.size());
  r.kind = IpcKind::kData;
  r.data = bytes;
  return r;
}

std::string EncodeIpcRecord(const IpcRecord& r) {
  ByteWriter w;
  w.U32(r.message);
  w.U32(r.wparam);
  // The size comes from the data itself, so the header cannot disagree with the bytes that follow,
  // whatever lparam holds.
  w.U32(r.kind == IpcKind::kData ? static_cast<uint32_t>(r.data.size()) : r.lparam);
  w.U32(static_cast<uint32_t>(r.kind));
  if (r.kind == IpcKind::kData) w.Bytes(r.data);
  return w.Take();
}

void IpcRecordReader::Feed(std::string_view bytes) {
  if (bad_) return;
  // Drop what was consumed before the buffer grows, so a long session keeps a small buffer.
  if (start_ > 0) {
    pending_.erase(0, start_);
    start_ = 0;
  }
  pending_.append(bytes);
}

IpcRecordReader::Status IpcRecordReader::Fail(std::string reason, std::string* why) {
  bad_ = true;
  reason_ = std::move(reason);
  pending_.clear();
  start_ = 0;
  if (why) *why = reason_;
  return Status::kBad;
}

// On kNeedMore nothing is consumed and `out` is untouched; the same header is parsed again after
// the next Feed.
IpcRecordReader::Status IpcRecordReader::Next(IpcRecord& out, std::string* why) {
  if (bad_) {
    if (why) *why = reason_;
    return Status::kBad;
  }
  std::string_view rest = std::string_view(pending_).substr(start_);
  if (rest.size() < kIpcHeaderSize) return Status::kNeedMore;
  ByteReader in(rest);
  uint32_t message = in.U32(), wparam = in.U32(), lparam = in.U32(), kind = in.U32();
  // The range check relies on the kinds being numbered without gaps.
  if (kind < static_cast<uint32_t>(IpcKind::kRequest) || kind > static_cast<uint32_t>(IpcKind::kData))
    return Fail("unknown record kind " + std::to_string(kind), why);
  size_t size = 0;
  if (kind == static_cast<uint32_t>(IpcKind::kData)) {
    if (message != kIpcCopyData) return Fail("data record with message " + std::to_string(message), why);
    // lparam can claim almost 4 GB, so it is refused before pending_ collects bytes for it.
    if (lparam > max_data_)
      return Fail(
          "data record of " + std::to_string(lparam) + " bytes (at most " + std::to_string(max_data_) + ")",
          why);
    size = lparam;
  }
  if (!in.Holds(size)) return Status::kNeedMore;
  out.message = message;
  out.wparam = wparam;
  out.lparam = lparam;
  out.kind = static_cast<IpcKind>(kind);
  out.data.assign(in.Bytes(size));
  // A data record of 5 bytes moves start_ by 21, any other kind by 16.
  start_ += kIpcHeaderSize + size;
  return Status::kRecord;
}

}  // namespace sorvin
