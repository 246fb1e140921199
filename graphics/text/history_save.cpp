/*
 * Converts the message state to a byte image of fixed size and back. Both directions run through
 * the same sequence of fields, and the pointer the byte walker holds decides whether bytes are
 * copied out or in. A load checks the size before it touches the live history, then trims what
 * does not parse as records.
 */
#include "graphics/text/history_save.h"

#include <algorithm>
#include <cstring>

#include "graphics/text/message_console.h"

namespace sorvin {
namespace {

// Walks one byte image in either direction.
class TSaveBytes {
 public:
  TSaveBytes(uint8_t* out, const uint8_t* in) : out_(out), in_(in) {}
  void Sync(int32_t& v) {
    uint8_t b[4];
    if (out_) {
      const uint32_t u = static_cast<uint32_t>(v);
      for (int k = 0; k < 4; ++k) b[k] = static_cast<uint8_t>(u >> (8 * k));
    }
    Sync(b, sizeof b);
    if (!out_) v = static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
  }
  void Sync(uint8_t* p, size_t n) {
    if (out_)
      std::memcpy(out_ + at_, p, n);
    else if (in_)
      std::memcpy(p, in_ + at_, n);
    at_ += n;
  }

 private:
  uint8_t* out_;
  const uint8_t* in_;
  size_t at_ = 0;
};

void SyncMessageState(TSaveBytes& io, int32_t& window_flag, THistoryBuffer& h) {
  io.Sync(window_flag);
  io.Sync(h.data(), h.size());
}

}  // namespace

bool SaveHistory(std::span<uint8_t> out) {
  if (out.size() != kSavedMessageBytes) return false;
  TSaveBytes io(out.data(), nullptr);
  int32_t flag = IsMessageWindowOpen();
  SyncMessageState(io, flag, GetHistoryBuffer());
  return true;
}

bool LoadHistory(std::span<const uint8_t> in, int32_t* window_flag) {
  if (in.size() != kSavedMessageBytes) return false;
  TSaveBytes io(nullptr, in.data());
  int32_t flag = 0;
  THistoryBuffer& h = GetHistoryBuffer();
  SyncMessageState(io, flag, h);
  KeepWholeHistoryRecords(h);
  if (window_flag) *window_flag = flag != 0 ? 1 : 0;
  return true;
}

void KeepWholeHistoryRecords(THistoryBuffer& h) {
  int32_t o = kHistoryBytes;
  while (o >= 2) {
    // The two bytes before o give the length of the record ending there: "ab" is stored as 61 62
    // 00 05 00, so o goes from 40000 to 39995. Zeros before the oldest record read as length 0,
    // below the minimum of 3 (a NUL and the length itself), and end the walk.
    const int32_t len = h[o - 2] | h[o - 1] << 8;
    THistoryRecord r;
    if (len < 3 || len > o || !ReadHistoryRecord(h, o - len, r) || r.length != len) break;
    o -= len;
  }
  std::fill(h.begin(), h.begin() + o, uint8_t{0});
}

}  // namespace sorvin
