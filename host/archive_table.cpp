#include "host/archive_table.h"

#include <cstring>
#include <limits>

#include "platform/byte_reader.h"

namespace sorvin {

const char kArchiveMagicV1[16] = "SorvinArcV1.000";
const char kArchiveMagicV2[16] = "SorvinArcV2.000";

namespace {

bool ReadExactly(std::FILE* file, void* buf, size_t n) { return std::fread(buf, 1, n, file) == n; }

// Sizes come from the offsets of the following records, so they must not go backwards.
bool ParseV1(ByteReader& table, uint32_t count, uint64_t table_end, std::vector<TArchiveEntry>& out,
             uint64_t& data_end) {
  uint64_t prev = table_end;
  for (uint32_t i = 0; i <= count; ++i) {
    uint32_t hash = table.U32();
    uint32_t offset = table.U32();
    if (!table.ok() || offset < prev) return false;
    if (i > 0) out.back().size = static_cast<uint32_t>(offset - prev);
    if (i < count) out.push_back({hash, offset, 0});
    prev = offset;
  }
  data_end = prev;
  return true;
}

bool ParseV2(ByteReader& table, uint32_t count, uint64_t table_end, std::vector<TArchiveEntry>& out,
             uint64_t& data_end) {
  // An empty V2 archive ends with its header, so it is still a well-formed file.
  data_end = table_end;
  for (uint32_t i = 0; i < count; ++i) {
    TArchiveEntry e;
    e.hash = table.U32();
    e.offset = table.U32();
    e.size = table.U32();
    if (!table.ok() || e.offset < table_end) return false;
    data_end = std::max<uint64_t>(data_end, uint64_t(e.offset) + e.size);
    out.push_back(e);
  }
  return true;
}

}  // namespace

bool ReadArchiveTable(std::FILE* file, uint64_t file_size, std::vector<TArchiveEntry>& out) {
  out.clear();
  unsigned char header[kArchiveHeaderSize];
  if (file_size < kArchiveHeaderSize || !ReadExactly(file, header, sizeof header)) return false;
  bool v1 = std::memcmp(header, kArchiveMagicV1, 16) == 0;
  bool v2 = std::memcmp(header, kArchiveMagicV2, 16) == 0;
  if (!v1 && !v2) return false;
  uint32_t count = ByteReader(header, sizeof header, 16).U32();
  // 64-bit sizes, checked against the file before anything is allocated.
  uint64_t table_size = v1 ? (uint64_t(count) + 1) * 8 : uint64_t(count) * 12;
  uint64_t table_end = kArchiveHeaderSize + table_size;
  if (table_end > file_size) return false;
  std::vector<unsigned char> table(static_cast<size_t>(table_size));
  if (!ReadExactly(file, table.data(), table.size())) return false;
  out.reserve(count);
  uint64_t data_end = 0;
  ByteReader records(table.data(), table.size());
  bool ok = v1 ? ParseV1(records, count, table_end, out, data_end)
               : ParseV2(records, count, table_end, out, data_end);
  if (!ok || data_end != file_size) return false;
  for (size_t i = 0; i < out.size(); ++i) {
    // Lookups search by hash, so a table out of order would silently lose members.
    if (i > 0 && out[i].hash < out[i - 1].hash) return false;
    // Sizes are reported as signed 32-bit numbers.
    if (out[i].size > uint32_t(std::numeric_limits<int32_t>::max())) return false;
  }
  return true;
}

}  // namespace sorvin
