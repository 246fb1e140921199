// Our own software mixer: PCM buffers shaped as the sound layer uses them (play, stop, play
// cursor, writes, volume in hundredths of a decibel, pan), mixed into signed 16-bit output.
// Buffers are held by checked ids: an id that was released (or belongs to an earlier mixer)
// turns every call into a failure, never a dangling access. All calls are thread-safe; the
// output thread calls Render, tests call it directly on virtual time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace sorvin {

// 8-bit unsigned or 16-bit signed PCM, interleaved.
struct TPcmFormat {
  int32_t channels = 2;  // 1 or 2
  int32_t rate = 44100;
  int32_t bits = 16;  // 8 or 16
  uint32_t BlockAlign() const { return static_cast<uint32_t>(channels * bits / 8); }
  bool Valid() const;
};

using AudioBufferId = uint32_t;

constexpr int32_t kSilentCentibels = -10000;

class AudioMixer {
 public:
  // Output: signed 16-bit, 1 or 2 channels, at the rate given.
  AudioMixer(int32_t out_rate, int32_t out_channels);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int32_t out_rate() const { return out_rate_; }
  int32_t out_channels() const { return out_channels_; }

  // A stopped buffer of `size` bytes (a whole number of blocks) holding a copy of `data` (size
  // bytes, or null for silence). 0 for a bad format or size. Ids are unique in the process.
  AudioBufferId CreateBuffer(const TPcmFormat& format, const void* data, uint32_t size);
  bool ReleaseBuffer(AudioBufferId id);
  // Plays from the current cursor; a buffer that is not looping stops at its end (cursor 0).
  bool Play(AudioBufferId id, bool looping);
  // Stops where it stands; the cursor is kept.
  bool Stop(AudioBufferId id);
  bool SetPosition(AudioBufferId id, uint32_t byte_offset);
  // The play cursor in bytes and the bytes played since creation (never wraps).
  bool GetPosition(AudioBufferId id, uint32_t* cursor, uint64_t* consumed = nullptr);
  bool IsPlaying(AudioBufferId id);
  // Copies len bytes in at offset, wrapping at the end of the buffer.
  bool Write(AudioBufferId id, uint32_t offset, const void* data, uint32_t len);
  // -10000 (silent) .. 0; pan -10000 (left only) .. 10000 (right only).
  bool SetVolume(AudioBufferId id, int32_t centibels);
  bool SetPan(AudioBufferId id, int32_t pan);
  size_t BufferCount();

  // Mixes `frames` frames of every playing buffer into out (frames × channels samples).
  void Render(int16_t* out, uint32_t frames);

  struct Buffer;

 private:
  Buffer* Find(AudioBufferId id);

  const int32_t out_rate_, out_channels_;
  std::mutex mutex_;
  std::map<AudioBufferId, std::unique_ptr<Buffer>> buffers_;
  std::vector<float> mix_, scratch_;
};

// Linear gain of an attenuation in hundredths of a decibel; exactly 0 at -10000 and below.
float CentibelsToGain(int32_t centibels);

}  // namespace sorvin
