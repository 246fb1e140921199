// Ogg streams: the decoder attached to a stream and its chunks, with its ends turned into the
// stream's end and stop times.
#include "platform/sjis.h"
#include "sound/ogg_decoder.h"
#include "sound/stream_work.h"

namespace sorvin {
namespace {

constexpr uint32_t kOggChunk = 35280;

}  // namespace

int32_t OpenOggStream(TSoundStream& s) {
  if (sjis::Find(s.file_name, ".ogg") == std::string::npos) return -1;
  std::unique_ptr<TOggDecoder> d = OpenOggDecoder(s.file_name, s.loop_file_name, s.loop);
  if (!d) return 1;
  // A pair queued before the stream first opened is handed over now.
  if (!s.queued_file_name.empty())
    QueueOggNext(*d, s.queued_file_name, s.queued_loop_file_name, s.queued_loop);
  GetOggWaveFormat(d.get(), &s.output_format);
  s.source_format = s.output_format;
  s.has_format = true;
  s.source_chunk = s.output_chunk = kOggChunk;
  s.ogg = std::move(d);
  s.ogg_ends_seen = 0;
  return 0;
}

TPcmBytes ReadOggChunks(TSoundStream& s, uint32_t n) {
  if (!s.ogg || s.stop_time.Has()) return {};
  TPcmBytes out = DecodeOgg(*s.ogg, n * s.output_chunk);
  // An end counts once the decoder has handed out the PCM it carries past it.
  if (!s.ogg->carry.empty()) return out;
  if (s.ogg->ends != s.ogg_ends_seen && IsOggAtEnd(s.ogg.get()) == 1) {
    if (!s.ended) s.end_time.Arm();
    if (s.ogg->stopped) s.stop_time.Arm();
  }
  s.ogg_ends_seen = s.ogg->ends;
  return out;
}

}  // namespace sorvin
