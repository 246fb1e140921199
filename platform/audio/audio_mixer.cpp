/*
 * Mixes PCM buffers into one 16-bit output stream. Render takes source bytes at each playing
 * buffer's cursor, turns them into float frames, through an SDL resampling stream where the rates
 * differ, scales them by the buffer's gains, sums them and clamps the total. The control calls
 * change the same buffers between renders. One mutex guards the buffer map and all buffer state,
 * so a call made during a render waits until that block is done.
 */
#include "platform/audio/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace sorvin {
namespace {

// One counter for every mixer of the process, so a buffer id kept past a device release can
// never name a buffer of the next device.
std::atomic<AudioBufferId> g_next_id{1};

// 64 MiB, which keeps sizes and cursors well inside uint32_t and inside the int that SDL takes as
// a length.
constexpr uint32_t kMaxBufferBytes = 64u << 20;

}  // namespace

bool TPcmFormat::Valid() const {
  return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && rate >= 1000 && rate <= 384000;
}

// Hundredths of a decibel are divided by 100 and then by 20, hence 2000: -600 gives 10^-0.3, about
// 0.5. Positive values never amplify. The formula alone would leave 0.00001 at -10000, so silence
// is a case of its own.
float CentibelsToGain(int32_t centibels) {
  if (centibels <= kSilentCentibels) return 0.0f;
  if (centibels >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, centibels / 2000.0));
}

// Between calls the cursor is below data.size() and on a frame boundary. `consumed` counts bytes
// taken from the data, across loops and position changes; with a resampler that runs a little
// ahead of what has been put out. The end of a one-shot buffer comes in two steps: at_end when the
// data is used up, then draining while the resampler empties.
struct AudioMixer::Buffer {
  TPcmFormat format;
  std::vector<uint8_t> data;
  uint32_t cursor = 0;
  uint64_t consumed = 0;
  bool playing = false, looping = false;
  bool at_end = false;    // a buffer that is not looping has handed out its last byte
  bool draining = false;  // ... and the resampler was told to give out what it holds
  int32_t volume = 0, pan = 0;
  float left = 1.0f, right = 1.0f;
  SDL_AudioStream* stream = nullptr;  // only when the buffer's rate differs from the output's

  ~Buffer() {
    if (stream) SDL_FreeAudioStream(stream);
  }
  // Pan only lowers the opposite side: 600 puts the left at about half and leaves the right alone,
  // and 10000 mutes the left entirely.
  void UpdateGains() {
    const float g = CentibelsToGain(volume);
    left = g * (pan > 0 ? CentibelsToGain(-pan) : 1.0f);
    right = g * (pan < 0 ? CentibelsToGain(pan) : 1.0f);
  }
  // Clears the end state and whatever the resampler still holds, so no tail from the old place is
  // heard. The cursor is left to the caller.
  void Restart() {
    at_end = draining = false;
    if (stream) SDL_AudioStreamClear(stream);
  }
  // Bytes that may be taken from the cursor on in one piece (up to the end of the buffer).
  uint32_t Take(uint32_t want) const {
    return at_end ? 0 : std::min(want, static_cast<uint32_t>(data.size()) - cursor);
  }
  // n must come from Take, which never reaches past the end. The cursor returns to 0 for one-shot
  // buffers too; at_end is what keeps Take from starting over.
  void Advance(uint32_t n) {
    consumed += n;
    cursor += n;
    if (cursor >= data.size()) {
      cursor = 0;
      at_end = !looping;
    }
  }
};

namespace {

// Both depths map to -1.0 up to just under 1.0; for 8 bits, 128 is the zero line. The copy avoids
// reading an int16_t from an unaligned address.
float SampleAt(const uint8_t* p, int32_t bits) {
  if (bits == 8) return (static_cast<int>(*p) - 128) / 128.0f;
  int16_t s;
  std::memcpy(&s, p, 2);
  return s / 32768.0f;
}

// Converts whole frames of the buffer's format to float frames of the output's channel count.
void ConvertFrames(const uint8_t* src, uint32_t frames, const TPcmFormat& f, int32_t out_channels,
                   float* dst) {
  const uint32_t step = f.bits / 8;
  for (uint32_t i = 0; i < frames; ++i, src += step * f.channels) {
    const float a = SampleAt(src, f.bits);
    const float b = f.channels == 2 ? SampleAt(src + step, f.bits) : a;
    if (out_channels == 2) {
      *dst++ = a;
      *dst++ = b;
    } else {
      *dst++ = (a + b) * 0.5f;
    }
  }
}

}  // namespace

AudioMixer::AudioMixer(int32_t out_rate, int32_t out_channels)
    : out_rate_(out_rate), out_channels_(out_channels == 1 ? 1 : 2) {}

AudioMixer::~AudioMixer() = default;

AudioMixer::Buffer* AudioMixer::Find(AudioBufferId id) {
  auto it = buffers_.find(id);
  return it == buffers_.end() ? nullptr : it->second.get();
}

AudioBufferId AudioMixer::CreateBuffer(const TPcmFormat& format, const void* data, uint32_t size) {
  if (!format.Valid() || size == 0 || size > kMaxBufferBytes || size % format.BlockAlign() != 0) return 0;
  auto b = std::make_unique<Buffer>();
  b->format = format;
  // Unsigned 8-bit silence is the midpoint 0x80; zeros would be full negative deflection.
  b->data.assign(size, format.bits == 8 ? 0x80 : 0);
  if (data) std::memcpy(b->data.data(), data, size);
  if (format.rate != out_rate_) {
    b->stream =
        SDL_NewAudioStream(format.bits == 8 ? AUDIO_U8 : AUDIO_S16SYS, static_cast<Uint8>(format.channels),
                           format.rate, AUDIO_F32SYS, static_cast<Uint8>(out_channels_), out_rate_);
    if (!b->stream) return 0;
  }
  // Ids start at 1, which leaves 0 free to mean failure. The buffer is built before the lock is
  // taken, so its allocation does not hold up a render.
  const AudioBufferId id = g_next_id++;
  std::lock_guard<std::mutex> lock(mutex_);
  buffers_.emplace(id, std::move(b));
  return id;
}

bool AudioMixer::ReleaseBuffer(AudioBufferId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  return buffers_.erase(id) != 0;
}

bool AudioMixer::Play(AudioBufferId id, bool looping) {
  std::lock_guard<std::mutex> lock(mutex_);
  Buffer* b = Find(id);
  if (!b) return false;
  // Calling Play on a buffer that already plays changes only its looping; the sound goes on
  // without a break.
  if (!b->playing) b->Restart();
  b->playing = true;
  b->looping = looping;
  return true;
}

bool AudioMixer::Stop(AudioBufferId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  Buffer* b = Find(id);
  if (!b) return false;
  b->playing = false;
  return true;
}

bool AudioMixer::SetPosition(AudioBufferId id, uint32_t byte_offset) {
  std::lock_guard<std::mutex> lock(mutex_);
  Buffer* b = Find(id);
  if (!b) return false;
  const uint32_t align = b->format.BlockAlign();
  // The offset wraps and is rounded down to a whole frame: with 1000 bytes and 4-byte frames, 1007
  // becomes 7 and then 4.
  b->cursor = static_cast<uint32_t>(byte_offset % b->data.size()) / align * align;
  b->Restart();
  return true;
}

bool AudioMixer::GetPosition(AudioBufferId id, uint32_t* cursor, uint64_t* consumed) {
  std::lock_guard<std::mutex> lock(mutex_);
  Buffer* b = Find(id);
  if (!b) return false;
  if (cursor) *cursor = b->cursor;
  if (consumed) *consumed = b->consumed;
  return true;
}

bool AudioMixer::IsPlaying(AudioBufferId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  Buffer* b = Find(id);
  return b && b->playing;
}

bool AudioMixer::Write(AudioBufferId id, uint32_t offset, const void* data, uint32_t len) {
  std::lock_guard<std::mutex> lock(mutex_);
  Buffer* b = Find(id);
  if (!b || len > b->data.size()) return false;
  const uint32_t size = static_cast<uint32_t>(b->data.size());
  offset %= size;
  // With 100 bytes, offset 90 and len 30, 10 bytes go to the end and 20 to the start. The size
  // check above ensures that one wrap is enough.
  const uint32_t first = std::min(len, size - offset);
  std::memcpy(b->data.data() + offset, data, first);
  std::memcpy(b->data.data(), static_cast<const uint8_t*>(data) + first, len - first);
  return true;
}

bool AudioMixer::SetVolume(AudioBufferId id, int32_t centibels) {
  std::lock_guard<std::mutex> lock(mutex_);
  Buffer* b = Find(id);
  if (!b) return false;
  b->volume = std::clamp(centibels, kSilentCentibels, 0);
  b->UpdateGains();
  return true;
}

bool AudioMixer::SetPan(AudioBufferId id, int32_t pan) {
  std::lock_guard<std::mutex> lock(mutex_);
  Buffer* b = Find(id);
  if (!b) return false;
  b->pan = std::clamp(pan, -10000, 10000);
  b->UpdateGains();
  return true;
}

size_t AudioMixer::BufferCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return buffers_.size();
}

void AudioMixer::Render(int16_t* out, uint32_t frames) {
  const uint32_t samples = frames * out_channels_;
  std::lock_guard<std::mutex> lock(mutex_);
  mix_.assign(samples, 0.0f);
  // Not cleared between buffers: only the first `got` frames, freshly written for the current
  // buffer, are mixed below.
  scratch_.resize(samples);
  for (auto& [id, bp] : buffers_) {
    Buffer& b = *bp;
    if (!b.playing) continue;
    const uint32_t align = b.format.BlockAlign();
    uint32_t got = 0;  // output frames in scratch_
    if (!b.stream) {
      // Each pass stops at the end of the data, so a short looping buffer goes round as often as
      // the block needs.
      while (got < frames) {
        const uint32_t first = b.Take((frames - got) * align);
        if (first == 0) break;
        ConvertFrames(b.data.data() + b.cursor, first / align, b.format, out_channels_,
                      &scratch_[got * out_channels_]);
        got += first / align;
        b.Advance(first);
      }
    } else {
      const uint32_t out_frame = 4u * out_channels_;
      while (got < frames) {
        const int avail = SDL_AudioStreamAvailable(b.stream);
        const uint32_t missing = frames - got;
        if (!b.draining && static_cast<uint32_t>(avail) < missing * out_frame) {
          // Enough input for the missing output, plus a little for the resampler's look-ahead.
          const uint64_t in_frames = (uint64_t{missing} * b.format.rate + out_rate_ - 1) / out_rate_ + 16;
          // For 441 missing frames at 44100 from a 22050 source this asks for 221 + 16 = 237
          // frames. Take may give fewer at the end of the data, so the loop checks again before it
          // reads.
          const uint32_t first = b.Take(static_cast<uint32_t>(in_frames * align));
          if (first > 0) {
            SDL_AudioStreamPut(b.stream, b.data.data() + b.cursor, static_cast<int>(first));
            b.Advance(first);
            continue;
          }
          // No input is left. The flush releases the samples held back for look-ahead, and the
          // flag keeps it from being repeated.
          b.draining = true;
          SDL_AudioStreamFlush(b.stream);
        }
        const int bytes = SDL_AudioStreamGet(b.stream, &scratch_[got * out_channels_],
                                             static_cast<int>(missing * out_frame));
        if (bytes <= 0) break;
        got += static_cast<uint32_t>(bytes) / out_frame;
      }
    }
    // Needs both a short block and the end of the data. A 1024-frame buffer without a resampler,
    // rendered in blocks of 1024, fills the first block and is marked stopped only in the next,
    // where it yields nothing.
    if (got < frames && b.at_end) {
      b.playing = false;  // a one-shot buffer has been heard to its end
      b.cursor = 0;
      b.Restart();
    }
    const float* s = scratch_.data();
    float* m = mix_.data();
    if (out_channels_ == 2) {
      for (uint32_t i = 0; i < got; ++i) {
        m[2 * i] += s[2 * i] * b.left;
        m[2 * i + 1] += s[2 * i + 1] * b.right;
      }
    } else {
      // Mono output has no sides, so it takes the mean of both gains.
      const float g = (b.left + b.right) * 0.5f;
      for (uint32_t i = 0; i < got; ++i) m[i] += s[i] * g;
    }
  }
  for (uint32_t i = 0; i < samples; ++i) {
    const float v = std::nearbyint(mix_[i] * 32768.0f);
    // Loud overlaps saturate instead of wrapping round; a full 1.0 would be 32768 and becomes
    // 32767. The clamp must precede the cast, which is undefined for values out of range.
    out[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
  }
}

}  // namespace sorvin
