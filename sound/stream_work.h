// The streaming thread's own operations on one stream. Every one runs with the stream-list lock
// and the pass lock held.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sound/sound_stream.h"

namespace sorvin {

using TPcmBytes = std::vector<uint8_t>;

// Drops the stream from the list with its buffer, decoder and formats.
void FreeSoundStream(uint32_t id);
// n bytes of silence in the format (0x80 for 8-bit).
TPcmBytes FillSilence(const TWaveFormat& format, uint32_t n);
// Reads the play cursor; true when more than the refill threshold is free. Notices underruns.
bool StreamNeedsRefill(TSoundStream& s);
// Writes at the write position (time-compressed first for fast voices). False when the ring
// could not be written (the stream then dies).
bool WriteStreamRing(TSoundStream& s, TPcmBytes data);
// Computes a pending end or stop time: the moment the last byte written will be heard.
void SetStreamEndTime(TSoundStream& s, uint32_t now);
void SetStreamStopTime(TSoundStream& s, uint32_t now);
// Bytes for n chunks, or empty when this reader has nothing to give.
TPcmBytes ReadWaveChunks(TSoundStream& s, uint32_t n);
TPcmBytes ReadOggChunks(TSoundStream& s, uint32_t n);
// n chunks from the readers, or silence, written to the ring; then the pending times.
void RefillStream(TSoundStream& s, uint32_t n, uint32_t now);
// One stream's step of a pass; false when the stream was freed.
bool StepStream(uint32_t id, uint32_t now);

// Keeps every other waveform segment of 16-bit mono samples (voices at about double speed).
std::vector<int16_t> CompressVoiceTime(const int16_t* samples, size_t count);

// -1 when the name is not a WAV name, 0 when the header was read up to the data chunk, 1 on
// failure. Takes the format, sizes and location of `name` into the stream.
int32_t OpenWaveStream(TSoundStream& s, const std::string& name, TDataFileLocation& path);
// -1 when the stream's file is not an Ogg name, 1 when it cannot be decoded, 0 when opened.
int32_t OpenOggStream(TSoundStream& s);

// The end-of-data rule the WAV reader and the Ogg decoder share: a queued pair takes over when
// there is no loop file or the loop file is playing. True when it took over.
template <class T>
bool TakeQueuedPair(T& x) {
  if (x.queued_file_name.empty() || !(x.loop_file_name.empty() || x.on_loop_file)) return false;
  x.loop = x.queued_loop;
  x.file_name = std::move(x.queued_file_name);
  x.loop_file_name = std::move(x.queued_loop_file_name);
  x.queued_file_name.clear();
  x.queued_loop_file_name.clear();
  x.on_loop_file = false;
  return true;
}

// Errors of the streaming thread wait here until the main thread shows them.
void QueueStreamError(std::string text);
// Main thread: shows every waiting error with ShowError.
void ShowQueuedStreamErrors();
// Registers the main window hook that shows them when the thread posts its message.
void InstallStreamErrorHook();

}  // namespace sorvin
