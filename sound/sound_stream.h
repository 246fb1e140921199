// Sound streams: every music, voice and sound effect is one file streamed through a 705600-byte
// ring in one device buffer. The main thread only asks for streams and changes their fields by
// id under the list lock; the streaming thread does all the work (open, decode, fill, fades,
// loops, follow-up files, end and stop times, freeing).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "host/file_layer.h"
#include "sound/sound_device.h"
#include "sound/wave_format.h"

namespace sorvin {

struct TOggDecoder;

constexpr uint32_t kStreamRingBytes = 705600;
constexpr uint32_t kStreamRefillFree = 493919;  // refill when more bytes than this are free
constexpr size_t kSoundNameBytes = 260;         // names of 260 bytes or more count as missing

// A clock time that is not set, waits to be computed at the next ring write, or is set.
struct TStreamTime {
  bool pending = false, set = false;
  uint32_t at = 0;
  bool Has() const { return pending || set; }
  void Arm() {
    if (!Has()) pending = true;
  }
  void Clear() { *this = TStreamTime{}; }
  // Strictly before now, wrap-safe (times stay well within 2^31 ms of the clock).
  bool Passed(uint32_t now) const { return set && static_cast<int32_t>(now - at) > 0; }
};

struct TSoundStream {
  std::string file_name, loop_file_name;        // lower-cased
  TDataFileLocation file_path, loop_file_path;  // where the bytes lie; empty until opened
  std::string queued_file_name, queued_loop_file_name;
  TWaveFormat source_format, output_format;
  bool has_format = false;
  uint32_t id = 0;
  TSoundBuffer buffer = 0;
  bool started = false;
  uint32_t write_position = 0, play_position = 0;
  // Bytes written to the ring and bytes the device had played at the last look, both since the
  // start: their difference is what is queued, and it tells an underrun from a full ring.
  uint64_t written = 0, consumed = 0;
  uint64_t data_start = 0;
  uint32_t read_position = 0, data_size = 0;
  uint32_t source_chunk = 0, output_chunk = 0;
  bool ended = false, on_loop_file = false, alive = true;
  int32_t loop = 0, queued_loop = 0;  // -1 loop, 0 once
  int32_t volume = 0;
  bool fading = false;
  uint32_t fade_start = 0;
  int32_t fade_length = 1, fade_from = 0, fade_delta = 0;
  bool volume_dirty = false, stop_after_fade = false;
  TStreamTime stop_time, end_time;
  int32_t pause_state = 0;  // 0 playing, 1 pause requested, -1 paused
  bool resume_request = false;
  bool pan_dirty = false;
  int32_t pan = 0;
  std::unique_ptr<TOggDecoder> ogg;
  uint32_t ogg_ends_seen = 0;  // the decoder's ends already turned into times
  bool fast_voice = false;

  TSoundStream();
  ~TSoundStream();
};

// Main-thread operations. An id that names no stream (0 included) does nothing.
void InitDDS();
void StopAllStreamsAtExit();
uint32_t CreateStream(std::string_view file, std::string_view loop_file, int32_t volume, int32_t loop);
uint32_t PlayStream(std::string_view file, int32_t volume, int32_t loop);
uint32_t PlayStreamPair(std::string_view file, std::string_view loop_file, int32_t volume, int32_t loop);
void QueueStreamNext(uint32_t id, std::string_view file, std::string_view loop_file, int32_t loop);
void FadeStream(uint32_t id, int32_t volume, int32_t ms);
void FadeOutStream(uint32_t id, int32_t volume, int32_t ms);
void SetStreamVolume(uint32_t id, int32_t volume);
void StopStream(uint32_t id);
// 0 no such stream or stopped, 1 playing, -1 still playing after its end was heard.
int32_t GetStreamStatus(uint32_t id);
void ClearStreamEnded(uint32_t id);
void PauseStream(uint32_t id);
void ResumeStream(uint32_t id);
void SetStreamPan(uint32_t id, int32_t pan);
void SetNextStreamFastVoice();
void SetNextStreamPan(int32_t pan);

// The stream-list lock (first in the sound layer's lock order).
std::recursive_mutex& StreamListLock();
// The stream of an id, for callers that hold the list lock; null when there is none.
TSoundStream* FindStream(uint32_t id);
size_t StreamCount();

// One pass of the streaming thread over every stream at `now`, without its pauses. The thread
// calls it; tests call it themselves on virtual time.
void RunStreamPass(uint32_t now);
// Test aid: with manual on, InitDDS starts no thread and frees the streams itself.
void SetStreamThreadManualForTesting(bool manual);
// Test aid: stops the thread, drops every stream and forgets the started state.
void ResetStreamsForTesting();

}  // namespace sorvin
