// Reading and checking an archive's member table. Both formats share a 28-byte header (16-byte
// magic, u32 count, two unused words); V1 stores N+1 {hash, offset} records whose last is the
// end of the data, V2 stores N {hash, offset, size} records.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "host/data_sources.h"

namespace sorvin {

constexpr size_t kArchiveHeaderSize = 28;
extern const char kArchiveMagicV1[16];
extern const char kArchiveMagicV2[16];

// Reads the table of an open archive whose file is file_size bytes long. False when the file is
// damaged: wrong magic, a table past the end, a member outside the data area, records out of
// hash order, or a length other than the end of the data.
bool ReadArchiveTable(std::FILE* file, uint64_t file_size, std::vector<TArchiveEntry>& out);

}  // namespace sorvin
