// A sound format record as WAV files store it: the fixed fields of the "fmt " chunk, then
// whatever the chunk holds beyond them (the MS ADPCM coefficients). PCM formats are what the
// device plays.
#pragma once

#include <cstdint>
#include <vector>

namespace sorvin {

constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint16_t kWaveFormatMsAdpcm = 2;

struct TWaveFormat {
  uint16_t tag = kWaveFormatPcm;
  uint16_t channels = 2;
  uint32_t rate = 44100;
  uint32_t bytes_per_second = 176400;
  uint16_t block_align = 4;
  uint16_t bits = 16;
  std::vector<uint8_t> extra;  // bytes after the 16 fixed ones (extra size field included)
};

// 16-bit PCM of the given channels and rate, extra size 0.
TWaveFormat Pcm16Format(uint16_t channels, uint32_t rate);

}  // namespace sorvin
