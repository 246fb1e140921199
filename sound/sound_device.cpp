/*
 * Opens one audio output, feeds it from one mixer and keeps a map of live buffer handles beside
 * it. Buffer calls take the device lock, look the handle up in the map and pass the request to the
 * mixer, so the map decides which handles still count. InitDirectSound must have succeeded before
 * NewSoundBuffer can give a handle. ReleaseDirectSound empties the map and destroys the mixer, and
 * a later set-up builds a new one.
 */
#include "sound/sound_device.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/message_box.h"
#include "platform/audio/audio_output.h"
#include "platform/exit.h"
#include "platform/text_encoding.h"

namespace sorvin {

// One secondary buffer as the device keeps it: the mixer's buffer and the last volume sent.
struct TSoundBufferNode {
  AudioBufferId id = 0;
  // SetSoundBufferVolume compares each request with this. It begins at 0, so a first request of 0
  // goes out as -1.
  int32_t last_volume = 0;
};

namespace {

struct TSoundDevice {
  // device_lock has to be recursive: InitDirectSound holds it while calling NewSoundBuffer and
  // RestartSoundBuffer, which both lock it again.
  std::recursive_mutex device_lock, pass_lock;
  std::unique_ptr<AudioMixer> mixer;
  AudioOutput* output = nullptr;  // the output that was opened
  // prepared survives a release, so setting the device up again does not register the exit handler
  // twice.
  bool up = false, failed = false, prepared = false;
  std::map<TSoundBuffer, TSoundBufferNode> nodes;  // by handle (== mixer id)
  TSoundBuffer silent = 0;
  SoundReleaseHook release_hook = nullptr;
};

TSoundDevice& Device() {
  static TSoundDevice* d = new TSoundDevice;  // outlives every exit handler
  return *d;
}

// The caller holds the device lock, because the pointer leads into the map and dies with its
// entry. A missing mixer also gives null, so d.mixer can be used after a non-null result.
TSoundBufferNode* FindNode(TSoundDevice& d, TSoundBuffer buffer) {
  auto it = d.nodes.find(buffer);
  return it == d.nodes.end() || !d.mixer ? nullptr : &it->second;
}

TPcmFormat ToPcm(const TWaveFormat& f) {
  TPcmFormat p;
  p.channels = f.channels;
  p.rate = static_cast<int32_t>(f.rate);
  p.bits = f.bits;
  return p;
}

}  // namespace

TWaveFormat Pcm16Format(uint16_t channels, uint32_t rate) {
  TWaveFormat f;
  f.tag = kWaveFormatPcm;
  f.channels = channels;
  f.rate = rate;
  // Two bytes per sample: stereo at 44100 gives 4-byte frames and 176400 bytes per second.
  f.block_align = static_cast<uint16_t>(channels * 2);
  f.bytes_per_second = f.block_align * rate;
  f.bits = 16;
  f.extra = {0, 0};
  return f;
}

int32_t InitDirectSound() {
  TSoundDevice& d = Device();
  std::lock_guard<std::recursive_mutex> lock(d.device_lock);
  if (d.up) return 0;
  if (d.failed) return -1;
  if (!d.prepared) {
    AtExit(ReleaseDirectSound);
    d.prepared = true;
  }
  // One request covers the three primary formats: SDL hands back the rate it can do.
  AudioOutput& output = GetAudioOutput();
  TAudioOutputFormat have;
  std::string why;
  if (!output.Open(TAudioOutputFormat{}, &have, &why)) {
    // Later calls return -1 at the top and so show no second box.
    d.failed = true;
    ShowWarning("%s", Jp("DirectSoundのイニシャライズに失敗しました"));
    return 1;
  }
  d.output = &output;
  // Built from the rate and channels the output handed back, and before Start, which takes the raw
  // pointer.
  d.mixer = std::make_unique<AudioMixer>(have.rate, have.channels);
  d.up = true;
  output.Start(d.mixer.get());
  // One second of silence playing all the time, as the device always had; a failure is harmless.
  const std::vector<uint8_t> zeros(kSilentBufferBytes, 0);
  d.silent = NewSoundBuffer(zeros.data(), kSilentBufferBytes, Pcm16Format(2, 44100));
  if (d.silent) RestartSoundBuffer(d.silent, 1);
  return 0;
}

void ReleaseDirectSound() {
  TSoundDevice& d = Device();
  // This check takes and drops the lock on its own so that the hook runs without it. The flag is
  // tested again under the lock below, since it can change in between.
  if (!IsDirectSoundUp()) return;
  // Streams hold buffer handles: they go first, taking their own locks in order.
  if (d.release_hook) d.release_hook();
  std::lock_guard<std::recursive_mutex> lock(d.device_lock);
  if (!d.up) return;
  d.up = false;
  // Must come before the mixer is destroyed, because the output was started with a raw pointer to
  // it.
  d.output->Close();  // the output thread no longer renders after this
  d.output = nullptr;
  d.nodes.clear();
  d.silent = 0;
  d.mixer.reset();
}

bool IsDirectSoundUp() {
  TSoundDevice& d = Device();
  std::lock_guard<std::recursive_mutex> lock(d.device_lock);
  return d.up;
}

std::recursive_mutex& SoundPassLock() { return Device().pass_lock; }
std::recursive_mutex& SoundDeviceLock() { return Device().device_lock; }
void EnterSoundPassLock() { Device().pass_lock.lock(); }
void LeaveSoundPassLock() { Device().pass_lock.unlock(); }

TSoundBuffer NewSoundBuffer(const void* data, uint32_t size, const TWaveFormat& format) {
  TSoundDevice& d = Device();
  std::lock_guard<std::recursive_mutex> lock(d.device_lock);
  // Does not set the device up itself: while it is down there is no mixer and the result is 0.
  if (!d.mixer || format.tag != kWaveFormatPcm) return 0;
  const AudioBufferId id = d.mixer->CreateBuffer(ToPcm(format), data, size);
  if (id == 0) return 0;
  d.nodes[id] = TSoundBufferNode{id, 0};
  return id;
}

void ReleaseSoundBuffer(TSoundBuffer buffer) {
  TSoundDevice& d = Device();
  std::lock_guard<std::recursive_mutex> lock(d.device_lock);
  if (!FindNode(d, buffer)) return;
  d.mixer->ReleaseBuffer(buffer);
  d.nodes.erase(buffer);
}

void RestartSoundBuffer(TSoundBuffer buffer, int32_t looping) {
  TSoundDevice& d = Device();
  std::lock_guard<std::recursive_mutex> lock(d.device_lock);
  if (!FindNode(d, buffer)) return;
  d.mixer->SetPosition(buffer, 0);
  d.mixer->Play(buffer, looping != 0);
}

void PlaySoundBuffer(TSoundBuffer buffer, int32_t looping) {
  TSoundDevice& d = Device();
  std::lock_guard<std::recursive_mutex> lock(d.device_lock);
  // Unlike RestartSoundBuffer, this leaves the play position where it is.
  if (FindNode(d, buffer)) d.mixer->Play(buffer, looping != 0);
}

void StopSoundBuffer(TSoundBuffer buffer) {
  TSoundDevice& d = Device();
  std::lock_guard<std::recursive_mutex> lock(d.device_lock);
  if (FindNode(d, buffer)) d.mixer->Stop(buffer);
}

void SetSoundBufferVolume(TSoundBuffer buffer, int32_t attenuation) {
  TSoundDevice& d = Device();
  std::lock_guard<std::recursive_mutex> lock(d.device_lock);
  TSoundBufferNode* node = FindNode(d, buffer);
  if (!node) return;
  int32_t sent = attenuation;
  // A second -500 in a row goes out as -501, and a third as -500 again. At the floor of -10000 the
  // lower value is clamped back to the same number, so -9999 is sent instead.
  if (sent == node->last_volume) {
    sent = std::max(attenuation - 1, kSilentCentibels);
    if (sent == node->last_volume) sent = attenuation + 1;
  }
  d.mixer->SetVolume(buffer, sent);
  node->last_volume = sent;
}

void SetSoundBufferPan(TSoundBuffer buffer, int32_t pan) {
  TSoundDevice& d = Device();
  std::lock_guard<std::recursive_mutex> lock(d.device_lock);
  if (FindNode(d, buffer)) d.mixer->SetPan(buffer, pan);
}

bool GetSoundBufferPosition(TSoundBuffer buffer, uint32_t* cursor, uint64_t* consumed) {
  TSoundDevice& d = Device();
  std::lock_guard<std::recursive_mutex> lock(d.device_lock);
  // For a dead handle the mixer is not asked, and cursor and consumed keep what the caller had in
  // them.
  return FindNode(d, buffer) && d.mixer->GetPosition(buffer, cursor, consumed);
}

bool WriteSoundBuffer(TSoundBuffer buffer, uint32_t offset, const void* data, uint32_t len) {
  TSoundDevice& d = Device();
  std::lock_guard<std::recursive_mutex> lock(d.device_lock);
  return FindNode(d, buffer) && d.mixer->Write(buffer, offset, data, len);
}

// The two early returns keep the division and the logarithm within their domain. Half volume, 500
// of 1000, gives -602.06 and is cut towards zero to -602; a volume above full_scale comes out
// positive and is held at 0.
int32_t VolumeToAttenuation(int32_t volume, int32_t full_scale) {
  if (full_scale <= 0) return 0;
  if (volume <= 0) return kSilentCentibels;
  const double r = std::trunc(2000.0 * std::log10(static_cast<double>(volume) / full_scale));
  if (r <= kSilentCentibels) return kSilentCentibels;
  if (r >= 0) return 0;
  return static_cast<int32_t>(r);
}

void SetSoundReleaseHook(SoundReleaseHook hook) { Device().release_hook = hook; }

AudioMixer* GetSoundMixer() {
  TSoundDevice& d = Device();
  std::lock_guard<std::recursive_mutex> lock(d.device_lock);
  // The lock covers only this read. The pointer is dead after the next ReleaseDirectSound, so it
  // should not be kept.
  return d.mixer.get();
}

int32_t GetSoundBufferLastVolume(TSoundBuffer buffer) {
  TSoundDevice& d = Device();
  std::lock_guard<std::recursive_mutex> lock(d.device_lock);
  TSoundBufferNode* node = FindNode(d, buffer);
  return node ? node->last_volume : 0;
}

void ResetSoundDeviceForTesting() {
  ReleaseDirectSound();
  TSoundDevice& d = Device();
  std::lock_guard<std::recursive_mutex> lock(d.device_lock);
  // With prepared cleared the next set-up registers the exit handler again; an extra run of it
  // returns early once the device is down.
  d.failed = d.prepared = false;
}

}  // namespace sorvin
