// The sound device: set up lazily, released and set up again (movies release it), silent for the
// rest of the run once set-up has failed. Secondary buffers are checked handles into our mixer:
// a handle whose buffer (or device) is gone makes every call a no-op. Main thread for set-up and
// release; buffer calls from any thread, each under the device lock.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/audio/audio_mixer.h"
#include "sound/wave_format.h"

namespace sorvin {

using TSoundBuffer = uint32_t;  // 0: no buffer

constexpr uint32_t kSilentBufferBytes = 176400;

// 0 when up (or just set up), -1 when an earlier set-up failed, 1 when this call's set-up failed
// (after its one warning box).
int32_t InitDirectSound();
// Drops every stream (through the release hook), then every buffer and the device. Exit handler.
void ReleaseDirectSound();
bool IsDirectSoundUp();

// The stream layer's pass lock and the device lock (taken in the order stream list, pass, device).
std::recursive_mutex& SoundPassLock();
std::recursive_mutex& SoundDeviceLock();
void EnterSoundPassLock();
void LeaveSoundPassLock();

// A stopped buffer of `size` bytes in a PCM format, holding a copy of data; 0 on failure.
TSoundBuffer NewSoundBuffer(const void* data, uint32_t size, const TWaveFormat& format);
void ReleaseSoundBuffer(TSoundBuffer buffer);
// Cursor to 0, then play (looping when nonzero).
void RestartSoundBuffer(TSoundBuffer buffer, int32_t looping);
void PlaySoundBuffer(TSoundBuffer buffer, int32_t looping);
void StopSoundBuffer(TSoundBuffer buffer);
// Hundredths of a decibel; a value equal to the last one sent is nudged by 1, so every call
// changes the buffer's volume.
void SetSoundBufferVolume(TSoundBuffer buffer, int32_t attenuation);
void SetSoundBufferPan(TSoundBuffer buffer, int32_t pan);
// The play cursor in bytes and the bytes played since creation; false for a dead handle.
bool GetSoundBufferPosition(TSoundBuffer buffer, uint32_t* cursor, uint64_t* consumed);
bool WriteSoundBuffer(TSoundBuffer buffer, uint32_t offset, const void* data, uint32_t len);

// trunc(2000 × log10(v / f)) clamped to -10000..0; 0 when f <= 0, -10000 when v <= 0.
int32_t VolumeToAttenuation(int32_t volume, int32_t full_scale);

// Called by ReleaseDirectSound before the device goes, with no sound lock held.
using SoundReleaseHook = void (*)();
void SetSoundReleaseHook(SoundReleaseHook hook);

// The mixer of the device that is up (null when down). Tests render from it on virtual time.
AudioMixer* GetSoundMixer();
// The last volume sent to a buffer; 0 for a dead handle.
int32_t GetSoundBufferLastVolume(TSoundBuffer buffer);
// Test aid: releases the device and forgets the failed and prepared flags.
void ResetSoundDeviceForTesting();

}  // namespace sorvin
