// The WAV reader on the bytes of one file: the header walk, then every block of the data
// through the PCM or MS ADPCM path the streams use.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "sound/ms_adpcm.h"
#include "sound/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sorvin;
  if (size == 0) return 0;
  std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!f) return 0;
  TWaveHeader h;
  if (ReadWaveHeader(f, 0, size, &h)) {
    if (h.data_offset + h.data_size > size || h.data_size % h.format.block_align != 0) __builtin_trap();
    uint32_t source_chunk, output_chunk;
    TWaveFormat out_format;
    WaveChunkSizes(h.format, &source_chunk, &output_chunk, &out_format);
    if (source_chunk == 0 || source_chunk % h.format.block_align != 0) __builtin_trap();
    if (h.format.tag == kWaveFormatMsAdpcm) {
      for (uint32_t at = 0; at < h.data_size; at += source_chunk) {
        const uint32_t n = std::min(source_chunk, h.data_size - at);
        std::vector<uint8_t> pcm(4 * n);
        if (DecodeMsAdpcm(h.format, data + h.data_offset + at, n, pcm.data(), pcm.size()) > pcm.size())
          __builtin_trap();
      }
    }
  }
  std::fclose(f);
  return 0;
}
