// The WAV reader: the RIFF header, then chunks up to "data" (no pad byte is skipped after an
// odd size, as the files were always read). Works on a byte range of an open file, so archive
// members are read in place.
#pragma once

#include <cstdint>
#include <cstdio>

#include "sound/wave_format.h"

namespace sorvin {

struct TWaveHeader {
  TWaveFormat format;        // the last "fmt " chunk before "data"
  uint64_t data_offset = 0;  // from the start of the range
  uint32_t data_size = 0;    // whole blocks, cut to the bytes the range really holds
};

// Reads the header of the file's bytes [start, start + size). False for a short header, a
// chunk that passes the end, "data" before "fmt ", or a format that cannot be played (PCM of 8
// or 16 bits or MS ADPCM, one or two channels, a sane rate and block size).
bool ReadWaveHeader(std::FILE* file, uint64_t start, uint64_t size, TWaveHeader* out);

// Source and output chunk sizes and the output format for a source format.
void WaveChunkSizes(const TWaveFormat& source, uint32_t* source_chunk, uint32_t* output_chunk,
                    TWaveFormat* output);

}  // namespace sorvin
