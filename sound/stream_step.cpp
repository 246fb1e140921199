// One stream's step of a pass: start, pause, resume, volume, pan, refill, fade, end, stop, free.
#include <algorithm>

#include "platform/text_encoding.h"
#include "sound/ogg_decoder.h"
#include "sound/stream_list.h"
#include "sound/stream_work.h"

namespace sorvin {
namespace {

void SendVolume(TSoundStream& s) { SetSoundBufferVolume(s.buffer, VolumeToAttenuation(s.volume, 1000)); }

void SendPan(TSoundStream& s) {
  SetSoundBufferPan(s.buffer, s.pan);
  s.pan_dirty = false;
}

// Opens the file and starts the ring; false when the stream was freed.
bool StartStream(TSoundStream& s, uint32_t now) {
  const uint32_t id = s.id;
  if (!s.alive) {
    FreeSoundStream(id);
    return false;
  }
  if (OpenWaveStream(s, s.file_name, s.file_path) != 0 && OpenOggStream(s) != 0) {
    QueueStreamError(Jp("ファイル[") + s.file_name + Jp("]が発見できませんでした。"));
    FreeSoundStream(id);
    return false;
  }
  const TPcmBytes silence = FillSilence(s.output_format, kStreamRingBytes);
  s.buffer = NewSoundBuffer(silence.data(), kStreamRingBytes, s.output_format);
  if (!s.buffer) {
    // No buffer for this format: the stream cannot be heard, so it goes without a word.
    FreeSoundStream(id);
    return false;
  }
  s.started = true;
  s.play_position = s.write_position = 0;
  s.written = s.consumed = 0;
  TPcmBytes first = ReadWaveChunks(s, 2);
  if (first.empty()) first = ReadOggChunks(s, 2);
  if (first.empty()) first = FillSilence(s.output_format, 2 * s.output_chunk);
  if (!WriteStreamRing(s, std::move(first))) return true;
  SetStreamEndTime(s, now);
  SetStreamStopTime(s, now);
  SendVolume(s);
  if (s.pan_dirty) SendPan(s);
  RestartSoundBuffer(s.buffer, 1);
  return true;
}

}  // namespace

void FreeSoundStream(uint32_t id) {
  TStreamModule& m = StreamModule();
  std::lock_guard<std::recursive_mutex> lock(m.list_lock);
  auto it = m.list.find(id);
  if (it == m.list.end()) return;
  std::unique_ptr<TSoundStream> s = std::move(it->second);
  m.list.erase(it);
  StopSoundBuffer(s->buffer);
  ReleaseSoundBuffer(s->buffer);
  // The decoder and formats go with the record.
}

bool StepStream(uint32_t id, uint32_t now) {
  TSoundStream* sp = FindStream(id);
  if (!sp) return false;
  TSoundStream& s = *sp;
  if (!s.started) {
    if (!StartStream(s, now)) return false;
  }
  if (s.pause_state == 1) {
    StopSoundBuffer(s.buffer);
    s.pause_state = -1;
  }
  if (s.resume_request) {
    PlaySoundBuffer(s.buffer, 1);
    s.pause_state = 0;
    s.resume_request = false;
  }
  if (s.volume_dirty) {
    SendVolume(s);
    s.volume_dirty = false;
  }
  if (s.pan_dirty) SendPan(s);
  // Behind after an underrun, several chunks may be needed to get the ring ahead again.
  for (int i = 0; i < 8 && s.alive && StreamNeedsRefill(s); ++i) RefillStream(s, 1, now);
  if (s.fading) {
    const int64_t since = static_cast<int32_t>(now - s.fade_start);
    const int64_t elapsed = std::min<int64_t>(since < 0 ? -since : since, s.fade_length);
    // 64 bits: delta × elapsed overflows 32 bits for long fades.
    s.volume = static_cast<int32_t>(s.fade_from + int64_t{s.fade_delta} * elapsed / s.fade_length);
    SendVolume(s);
    if (elapsed == s.fade_length) {
      s.fading = false;
      if (s.stop_after_fade) s.alive = false;
    }
  }
  if (!s.ended && s.end_time.Passed(now)) s.ended = true;
  if (s.stop_time.Passed(now)) s.alive = false;
  if (!s.alive) {
    FreeSoundStream(id);
    return false;
  }
  return true;
}

}  // namespace sorvin
