/*
 * Locates the sample data in a WAV byte range and derives the sizes for streaming it.
 * ReadWaveHeader walks the chunks, keeping pos in step with the file position, and tests the
 * collected format with Playable only on reaching the data. WaveChunkSizes divides by block_align,
 * so it needs a format whose block_align is not zero.
 */
#include "sound/wave_file.h"

#include <cstring>

#include "sound/ms_adpcm.h"

namespace sorvin {
namespace {

constexpr uint32_t kPcmChunk = 35280, kAdpcmChunk = 8820;
constexpr uint32_t kMaxFormatBytes = 4096;  // 1024 coefficient pairs and then some

// The top byte is widened first, as shifting it as an int could reach the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool Playable(const TWaveFormat& f) {
  if (f.channels < 1 || f.channels > 2 || f.rate < 1000 || f.rate > 384000) return false;
  if (f.tag == kWaveFormatPcm)
    return (f.bits == 8 || f.bits == 16) && f.block_align == f.channels * f.bits / 8;
  TAdpcmLayout layout;
  return f.tag == kWaveFormatMsAdpcm && ReadAdpcmLayout(f, &layout);
}

}  // namespace

bool ReadWaveHeader(std::FILE* file, uint64_t start, uint64_t size, TWaveHeader* out) {
  // pos starts at 12 and never passes size, so this size test keeps size - pos from wrapping.
  if (size < 12 || std::fseek(file, static_cast<long>(start + 12), SEEK_SET) != 0) return false;
  uint64_t pos = 12;
  bool have_format = false;
  for (;;) {
    uint8_t h[8];
    if (size - pos < 8 || std::fread(h, 1, 8, file) != 8) return false;
    pos += 8;
    const uint32_t n = Le32(h + 4);
    const uint64_t left = size - pos;
    if (std::memcmp(h, "data", 4) == 0) {
      if (!have_format || !Playable(out->format)) return false;
      const uint64_t real = n < left ? n : left;  // a truncated file ends where its bytes do
      out->data_offset = pos;
      // With block_align 4, 1003 real bytes give 1000.
      out->data_size = static_cast<uint32_t>(real - real % out->format.block_align);
      return true;
    }
    if (n > left) return false;
    if (std::memcmp(h, "fmt ", 4) == 0) {
      // The lower bound covers the fixed fields, the upper one the buffer b.
      if (n < 16 || n > kMaxFormatBytes) return false;
      uint8_t b[kMaxFormatBytes];
      if (std::fread(b, 1, n, file) != n) return false;
      TWaveFormat& f = out->format;
      f.tag = Le16(b);
      f.channels = Le16(b + 2);
      f.rate = Le32(b + 4);
      f.bytes_per_second = Le32(b + 8);
      f.block_align = Le16(b + 12);
      f.bits = Le16(b + 14);
      f.extra.assign(b + 16, b + n);
      have_format = true;
    } else if (std::fseek(file, static_cast<long>(n), SEEK_CUR) != 0) {
      return false;
    }
    pos += n;
  }
}

void WaveChunkSizes(const TWaveFormat& source, uint32_t* source_chunk, uint32_t* output_chunk,
                    TWaveFormat* output) {
  const uint32_t align = source.block_align;
  if (source.tag == kWaveFormatPcm) {
    *source_chunk = *output_chunk = kPcmChunk - kPcmChunk % align;
    *output = source;
    return;
  }
  *source_chunk = kAdpcmChunk - kAdpcmChunk % align;
  // A zero chunk would never advance the reading. For align 1024 the chunk is 8192 and the output
  // 32768, since 4-bit codes become 16-bit samples.
  if (*source_chunk == 0) *source_chunk = align;  // blocks larger than a chunk: one block at a time
  *output_chunk = 4 * *source_chunk;
  *output = Pcm16Format(source.channels, source.rate);
}

}  // namespace sorvin
