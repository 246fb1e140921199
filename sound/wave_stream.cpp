// WAV streams: opening a file into the stream and reading its data a chunk at a time, with the
// switches to the loop file and the queued pair at the end of the data.
#include <algorithm>
#include <memory>

#include "platform/files.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "sound/ms_adpcm.h"
#include "sound/stream_work.h"
#include "sound/wave_file.h"

namespace sorvin {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool SameOutput(const TWaveFormat& a, const TWaveFormat& b) {
  return a.channels == b.channels && a.rate == b.rate && a.bits == b.bits;
}

// A follow-up file that cannot be read as the ring plays it: reported, and the stream ends with
// the data it has.
void EndWithReport(TSoundStream& s, const std::string& name) {
  QueueStreamError(Jp("ファイル[") + name + Jp("]が発見できませんでした。"));
  if (!s.ended) s.end_time.Arm();
  s.stop_time.Arm();
}

bool ReopenFollowUp(TSoundStream& s, const std::string& name, TDataFileLocation& path) {
  const TWaveFormat ring = s.output_format;
  TSoundStream probe;
  if (OpenWaveStream(probe, name, path) != 0 || !SameOutput(probe.output_format, ring)) {
    EndWithReport(s, name);
    return false;
  }
  s.source_format = std::move(probe.source_format);
  s.data_start = probe.data_start;
  s.data_size = probe.data_size;
  s.source_chunk = probe.source_chunk;
  s.output_chunk = probe.output_chunk;
  s.read_position = 0;
  s.ended = false;
  return true;
}

void HandleWaveEnd(TSoundStream& s) {
  if (TakeQueuedPair(s)) {
    s.end_time.Arm();  // marked ended when the last data of the file before is heard
    ReopenFollowUp(s, s.file_name, s.file_path);
    return;
  }
  if (!s.loop_file_name.empty() && !s.on_loop_file && s.loop != 0) {
    s.on_loop_file = true;
    ReopenFollowUp(s, s.loop_file_name, s.loop_file_path);
    return;
  }
  if (!s.ended) s.end_time.Arm();
  if (s.loop == 0) s.stop_time.Arm();
}

}  // namespace

int32_t OpenWaveStream(TSoundStream& s, const std::string& name, TDataFileLocation& path) {
  if (sjis::Find(name, ".wav") == std::string::npos) return -1;
  TDataFileLocation loc;
  if (name.size() >= kSoundNameBytes || !LocateDataFile(name, loc)) return 1;
  File f(OpenHostFileForReading(loc.path));
  TWaveHeader h;
  if (!f || !ReadWaveHeader(f.get(), loc.offset, loc.size, &h)) return 1;
  path = loc;
  s.data_start = loc.offset + h.data_offset;
  s.read_position = 0;
  s.ended = false;
  s.data_size = h.data_size;
  s.source_format = std::move(h.format);
  s.has_format = true;
  WaveChunkSizes(s.source_format, &s.source_chunk, &s.output_chunk, &s.output_format);
  return 0;
}

TPcmBytes ReadWaveChunks(TSoundStream& s, uint32_t n) {
  const uint16_t tag = s.source_format.tag;
  if (s.ogg || !s.has_format || (tag != kWaveFormatPcm && tag != kWaveFormatMsAdpcm) || s.stop_time.Has())
    return {};
  const uint32_t align = s.source_format.block_align;
  uint32_t want = std::min(n * s.source_chunk, s.data_size - s.read_position);
  const TDataFileLocation& loc = s.on_loop_file ? s.loop_file_path : s.file_path;
  TPcmBytes raw(want);
  size_t got = 0;
  if (File f{OpenHostFileForReading(loc.path)}) {
    if (std::fseek(f.get(), static_cast<long>(s.data_start + s.read_position), SEEK_SET) == 0)
      got = std::fread(raw.data(), 1, want, f.get());
  }
  got -= got % align;  // a partial block would shift every later sample
  if (got == 0) {
    // The bytes stopped before the data did: that is the end of this file's data.
    s.read_position = 0;
    HandleWaveEnd(s);
    return {};
  }
  raw.resize(got);
  TPcmBytes result;
  if (tag == kWaveFormatMsAdpcm) {
    result.resize(4 * got);
    result.resize(DecodeMsAdpcm(s.source_format, raw.data(), got, result.data(), result.size()));
    if (result.empty()) result = FillSilence(s.output_format, n * s.source_chunk);
  } else {
    result = std::move(raw);
  }
  s.read_position += static_cast<uint32_t>(got);
  if (s.read_position >= s.data_size) {
    s.read_position = 0;
    HandleWaveEnd(s);
  }
  return result;
}

}  // namespace sorvin
