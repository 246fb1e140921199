// The ring: refill checks, writes (with the fast-voice time compression), end and stop times.
#include <cstring>

#include "sound/stream_work.h"

namespace sorvin {
namespace {

// The last index is 510 because each step also reads the sample after it, so 512 samples from p
// are enough.
constexpr size_t kMinSegment = 256, kMaxSegmentIndex = 510, kCompressWindow = 512;

// Cuts at the steepest fall across zero among samples 256..511 from p, else after 256 samples.
size_t SegmentLength(const int16_t* x, size_t p) {
  size_t best = 0;
  int32_t best_fall = -1;
  for (size_t i = kMinSegment; i <= kMaxSegmentIndex; ++i) {
    const int32_t a = x[p + i], b = x[p + i + 1];
    if (a >= 0 && b < 0 && a - b > best_fall) {
      best_fall = a - b;
      best = i;
    }
  }
  // Cuts just after the last non-negative sample. With 500 at index 300 and -700 at 301 the fall
  // is 1200 and the length 301, so the next segment begins on the negative side. Results lie in
  // 256..511.
  return best_fall < 0 ? kMinSegment : best + 1;
}

// The playing time still ahead in the ring: 176400 queued bytes at 88200 bytes per second give
// 2000 ms.
uint32_t QueuedMs(const TSoundStream& s) {
  const uint64_t queued = s.written - s.consumed;
  const uint32_t rate = s.output_format.bytes_per_second;
  return rate == 0 ? 0 : static_cast<uint32_t>(queued * 1000 / rate);
}

// Acts only on a pending time, so one already set is not moved by later writes.
void ComputeTime(TStreamTime& t, const TSoundStream& s, uint32_t now) {
  if (!t.pending) return;
  t.pending = false;
  t.set = true;
  t.at = now + QueuedMs(s);
}

}  // namespace

std::vector<int16_t> CompressVoiceTime(const int16_t* x, size_t count) {
  std::vector<int16_t> out;
  size_t p = 0;
  // Drops and keeps segments in turn, and a rest shorter than 512 samples is lost. From 1024
  // samples of silence, 256 are dropped, 256 kept and 256 dropped; the last 256 are too few, so
  // 256 come out.
  while (count - p >= kCompressWindow) {
    p += SegmentLength(x, p);  // dropped
    if (count - p < kCompressWindow) break;
    const size_t n = SegmentLength(x, p);
    out.insert(out.end(), x + p, x + p + n);
    p += n;
  }
  return out;
}

TPcmBytes FillSilence(const TWaveFormat& format, uint32_t n) {
  // 8-bit PCM is unsigned with its middle at 0x80; 16-bit is signed around 0.
  return TPcmBytes(n, format.bits == 8 ? 0x80 : 0);
}

bool StreamNeedsRefill(TSoundStream& s) {
  uint32_t cursor = 0;
  uint64_t consumed = 0;
  if (!GetSoundBufferPosition(s.buffer, &cursor, &consumed)) return false;
  s.play_position = cursor;
  s.consumed = consumed;
  if (consumed > s.written) {
    // The cursor overtook the writes: what lies ahead of it is stale, so write from where it is.
    s.write_position = cursor;
    // Makes the queued amount 0; otherwise the unsigned subtraction below would wrap.
    s.written = consumed;
  }
  // True once fewer than 211681 bytes are queued, which is 705600 less 493919.
  return kStreamRingBytes - (s.written - s.consumed) > kStreamRefillFree;
}

bool WriteStreamRing(TSoundStream& s, TPcmBytes data) {
  if (s.fast_voice && s.output_format.channels == 1 && s.output_format.bits == 16) {
    std::vector<int16_t> samples(data.size() / 2);
    std::memcpy(samples.data(), data.data(), samples.size() * 2);
    const std::vector<int16_t> kept = CompressVoiceTime(samples.data(), samples.size());
    data.resize(kept.size() * 2);
    std::memcpy(data.data(), kept.data(), data.size());
  }
  // Compression may have kept nothing, which is no failure: the stream stays alive and its
  // positions do not move.
  if (data.empty()) return true;
  const uint32_t n = static_cast<uint32_t>(data.size());
  if (!WriteSoundBuffer(s.buffer, s.write_position, data.data(), n)) {
    s.alive = false;
    return false;
  }
  // Wraps at the end of the ring: 1000 bytes written at 705000 leave the position at 400.
  s.write_position = static_cast<uint32_t>((uint64_t{s.write_position} + n) % kStreamRingBytes);
  s.written += n;
  return true;
}

void SetStreamEndTime(TSoundStream& s, uint32_t now) { ComputeTime(s.end_time, s, now); }
void SetStreamStopTime(TSoundStream& s, uint32_t now) { ComputeTime(s.stop_time, s, now); }

// Tries wave data, then Ogg, then writes n chunks of silence so the ring keeps moving. The times
// are computed after the write, so they count the bytes just queued.
void RefillStream(TSoundStream& s, uint32_t n, uint32_t now) {
  TPcmBytes data = ReadWaveChunks(s, n);
  if (data.empty()) data = ReadOggChunks(s, n);
  if (data.empty()) data = FillSilence(s.output_format, n * s.output_chunk);
  if (!WriteStreamRing(s, std::move(data))) return;
  SetStreamEndTime(s, now);
  SetStreamStopTime(s, now);
}

}  // namespace sorvin
