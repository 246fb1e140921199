/*
 * Decodes Ogg Vorbis piece by piece and carries on across file ends. DecodeOgg takes pages from
 * the sync buffer, packets from the pages and PCM from the packets, and calls ReadPiece when no
 * whole page is left. At the end of a file HandleOggEnd picks the queued pair, the loop file, a
 * repeat or a stop, and Restart sets the library states up again. The ready flag tells whether
 * those states exist, and ClearLibraryStates goes by it.
 */
#include "sound/ogg_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/files.h"
#include "platform/text_encoding.h"
#include "sound/sound_stream.h"
#include "sound/stream_work.h"

namespace sorvin {
namespace {

constexpr uint32_t kPieceBytes = 4096;

bool FindFile(const std::string& name, TDataFileLocation& out) {
  return !name.empty() && name.size() < kSoundNameBytes && LocateDataFile(name, out);
}

const TDataFileLocation& Current(const TOggDecoder& d) {
  return d.on_loop_file ? d.loop_file_path : d.file_path;
}

// Bytes got (0 at the end of the file's bytes), or -1 for a failed or short read.
int ReadPiece(TOggDecoder& d) {
  const TDataFileLocation& loc = Current(d);
  char* buffer = ogg_sync_buffer(&d.oy, kPieceBytes);
  // The inner min keeps the unsigned subtraction from wrapping. A file of 10000 bytes gives pieces
  // of 4096, 4096 and 1808; after that want is 0 and so is the result.
  const uint64_t want = std::min<uint64_t>(kPieceBytes, loc.size - std::min(loc.size, d.bytes_read));
  size_t got = 0;
  if (want > 0) {
    if (std::FILE* f = OpenHostFileForReading(loc.path)) {
      if (std::fseek(f, static_cast<long>(loc.offset + d.bytes_read), SEEK_SET) == 0)
        got = std::fread(buffer, 1, want, f);
      std::fclose(f);
    }
  }
  // The bytes of a short read are still counted and handed to the library, although the result is
  // -1.
  d.bytes_read += got;
  ogg_sync_wrote(&d.oy, static_cast<long>(got));
  return got < want ? -1 : static_cast<int>(got);
}

void ClearLibraryStates(TOggDecoder& d) {
  if (!d.ready) return;
  // The synthesis states refer to vi, so they are cleared before it.
  ogg_stream_clear(&d.os);
  vorbis_block_clear(&d.vb);
  vorbis_dsp_clear(&d.vd);
  vorbis_comment_clear(&d.vc);
  vorbis_info_clear(&d.vi);
  ogg_sync_clear(&d.oy);
  d.ready = false;
}

// Headers that failed half-way leave some states set up; this clears whatever Init made.
void ClearHalfInit(TOggDecoder& d, bool stream, bool info) {
  if (stream) ogg_stream_clear(&d.os);
  if (info) {
    vorbis_comment_clear(&d.vc);
    vorbis_info_clear(&d.vi);
  }
  ogg_sync_clear(&d.oy);
}

// Another file at its start (queued pair, loop file, the same file again); false when it cannot
// be decoded as the ring plays it.
bool Restart(TOggDecoder& d, const std::string& name, TDataFileLocation* find_into) {
  // InitOggDecoder would overwrite the old states without freeing them, so they go first. When the
  // new file opens but differs in channels or rate, its states are already set up and HandleOggEnd
  // clears them.
  ClearLibraryStates(d);
  if (find_into && !FindFile(name, *find_into)) return false;
  return InitOggDecoder(d) == 0 && d.vi.channels == d.channels && d.vi.rate == d.rate;
}

// The end of a file's data: switch, restart or stop. False when decoding stops.
bool HandleOggEnd(TOggDecoder& d) {
  ++d.ends;
  bool ok;
  std::string name;
  if (TakeQueuedPair(d)) {
    d.end_flag = true;
    name = d.file_name;
    ok = Restart(d, name, &d.file_path);
  } else if (!d.loop_file_name.empty() && !d.on_loop_file && d.loop != 0) {
    // Set before Restart, because Current picks the file to read by this flag.
    d.on_loop_file = true;
    // Moving into the loop file is no end for the stream: ReadOggChunks sees that ends has grown,
    // but IsOggAtEnd gives 0 and no end time is armed.
    d.end_flag = false;
    name = d.loop_file_name;
    ok = Restart(d, name, &d.loop_file_path);
  } else {
    d.end_flag = true;
    if (d.loop == 0) {
      d.stopped = true;
      return false;
    }
    name = d.on_loop_file ? d.loop_file_name : d.file_name;
    // The location is already known, so nothing is looked up; name serves only the error text.
    ok = Restart(d, name, nullptr);
  }
  if (!ok) {
    // Reported, and the stream ends with what it has instead of playing silence for ever.
    QueueStreamError(Jp("ファイル[") + name + Jp("]が発見できませんでした。"));
    ClearLibraryStates(d);
    d.end_flag = d.stopped = true;
  }
  return ok;
}

// Converts what synthesis has ready into out.
void TakePcm(TOggDecoder& d, std::vector<uint8_t>& out) {
  float** pcm;
  int samples;
  const int ch = d.vi.channels;
  while ((samples = vorbis_synthesis_pcmout(&d.vd, &pcm)) > 0) {
    // One round takes at most 2048 stereo or 4096 mono frames, and the loop fetches the rest.
    const int m = std::min(samples, static_cast<int>(kPieceBytes) / ch);
    const size_t at = out.size();
    out.resize(at + size_t(m) * ch * 2);
    int16_t* o = reinterpret_cast<int16_t*>(out.data() + at);
    for (int i = 0; i < m; ++i) {
      for (int c = 0; c < ch; ++c) {
        // A sample of 0.5 gives 16383.5 and is cut to 16383; one of 1.2 gives 39320 and is clamped
        // to 32767.
        const float v = std::trunc(pcm[c][i] * 32767.0f);
        *o++ = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
      }
    }
    // Marks the m frames as used. Without it vorbis_synthesis_pcmout would offer the same samples
    // again and the loop would not end.
    vorbis_synthesis_read(&d.vd, m);
  }
}

std::vector<uint8_t> CutToFour(TOggDecoder& d, std::vector<uint8_t> out, uint32_t n) {
  const size_t most = size_t{4} * n;
  // With n at 1000, 9000 bytes are split into 4000 returned and 5000 carried.
  if (out.size() > most) {
    d.carry.assign(out.begin() + most, out.end());
    out.resize(most);
  }
  return out;
}

}  // namespace

TOggDecoder::~TOggDecoder() { ClearLibraryStates(*this); }

int32_t InitOggDecoder(TOggDecoder& d) {
  d.bytes_read = 0;
  ogg_sync_init(&d.oy);
  // The first page has to lie whole within the first 4096 bytes, as only one piece is read for it.
  if (ReadPiece(d) <= 0 || ogg_sync_pageout(&d.oy, &d.og) != 1) {
    ClearHalfInit(d, false, false);
    return 1;
  }
  ogg_stream_init(&d.os, ogg_page_serialno(&d.og));
  vorbis_info_init(&d.vi);
  vorbis_comment_init(&d.vc);
  auto fail = [&] {
    ClearHalfInit(d, true, true);
    return 1;
  };
  if (ogg_stream_pagein(&d.os, &d.og) < 0 || ogg_stream_packetout(&d.os, &d.op) != 1 ||
      vorbis_synthesis_headerin(&d.vi, &d.vc, &d.op) < 0)
    return fail();
  int count = 0;
  while (count < 2) {
    const int r = ogg_sync_pageout(&d.oy, &d.og);
    if (r == 0) {
      if (ReadPiece(d) <= 0) return fail();
      continue;
    }
    if (r < 0) continue;
    ogg_stream_pagein(&d.os, &d.og);
    while (count < 2) {
      const int p = ogg_stream_packetout(&d.os, &d.op);
      if (p == 0) break;
      if (p < 0 || vorbis_synthesis_headerin(&d.vi, &d.vc, &d.op) < 0) return fail();
      ++count;
    }
  }
  // A result of 0 is accepted here, since a short file may already have been read to its end by
  // the headers.
  if (ReadPiece(d) < 0 || d.vi.channels < 1 || d.vi.channels > 2 || d.vi.rate < 1000 || d.vi.rate > 384000)
    return fail();
  if (vorbis_synthesis_init(&d.vd, &d.vi) != 0) return fail();
  vorbis_block_init(&d.vd, &d.vb);
  d.ready = true;
  return 0;
}

std::unique_ptr<TOggDecoder> OpenOggDecoder(const std::string& file, const std::string& loop_file,
                                            int32_t loop) {
  auto d = std::make_unique<TOggDecoder>();
  d->file_name = file;
  d->loop_file_name = loop_file;
  if (!FindFile(file, d->file_path)) return nullptr;
  d->loop = loop;
  if (InitOggDecoder(*d) != 0) return nullptr;
  d->channels = d->vi.channels;
  d->rate = static_cast<int32_t>(d->vi.rate);
  return d;
}

void QueueOggNext(TOggDecoder& d, const std::string& file, const std::string& loop_file, int32_t loop) {
  d.queued_file_name = file;
  d.queued_loop_file_name = loop_file;
  d.queued_loop = loop;
  d.loop = 1;
  d.end_flag = false;
}

// The numbers are those kept from the first file, not vi, so they still hold after the library
// states are cleared.
int32_t GetOggWaveFormat(const TOggDecoder* d, TWaveFormat* out) {
  if (!d) return -1;
  *out = Pcm16Format(static_cast<uint16_t>(d->channels), static_cast<uint32_t>(d->rate));
  return 0;
}

std::vector<uint8_t> DecodeOgg(TOggDecoder& d, uint32_t n) {
  // The carry goes out even after a stop, so the last PCM is heard before the silence.
  if (!d.carry.empty()) return CutToFour(d, std::exchange(d.carry, {}), n);
  if (d.stopped || !d.ready) return std::vector<uint8_t>(n, 0);
  std::vector<uint8_t> out;
  out.reserve(std::max<size_t>(n, 32768));
  size_t at_last_end = SIZE_MAX;
  // An end that brings no new samples since the last one (a file without audio, looping)
  // would spin here for ever: the decoder stops instead.
  auto end = [&] {
    // With a looping file that has no audio, the first end stores 0 and the second finds out still
    // at 0 and stops.
    if (out.size() == at_last_end) {
      ++d.ends;
      ClearLibraryStates(d);
      d.end_flag = d.stopped = true;
      return false;
    }
    at_last_end = out.size();
    return HandleOggEnd(d);
  };
  for (;;) {
    const int r = ogg_sync_pageout(&d.oy, &d.og);
    // The stopped flag is not set, so the next call tries to go on with the data that follows.
    if (r < 0) return std::vector<uint8_t>(n, 0);
    if (r == 0) {
      const int got = ReadPiece(d);
      // A failed read ends the file's data: the bytes it has are all it will ever have.
      if (got <= 0 && !end()) break;
      // The size is tested only between pieces and at file ends, so out can grow well past n;
      // CutToFour carries the surplus.
      if (out.size() >= n) break;
      continue;
    }
    ogg_stream_pagein(&d.os, &d.og);
    bool eos = false;
    for (;;) {
      const int p = ogg_stream_packetout(&d.os, &d.op);
      if (p == 0) {
        eos = ogg_page_eos(&d.og) != 0;
        break;
      }
      if (p < 0) return std::vector<uint8_t>(n, 0);
      if (vorbis_synthesis(&d.vb, &d.op) == 0) vorbis_synthesis_blockin(&d.vd, &d.vb);
      TakePcm(d, out);
    }
    if (eos) {
      if (!end()) break;
      if (out.size() >= n) break;
    }
  }
  return CutToFour(d, std::move(out), n);
}

int32_t IsOggAtEnd(const TOggDecoder* d) { return d ? (d->end_flag ? 1 : 0) : -1; }

void FreeOggDecoder(std::unique_ptr<TOggDecoder>& d) { d.reset(); }

}  // namespace sorvin
