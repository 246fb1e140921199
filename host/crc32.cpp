/*
 * Hashes bytes with a table-driven CRC-32 and builds a file's name code on it, dropping folders
 * and lowering letters first so that differently cased paths agree.
 */
#include "host/crc32.h"

#include <array>

#include "platform/sjis.h"

namespace sorvin {
namespace {

const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  return table;
}

}  // namespace

uint32_t Crc32String(std::string_view text) {
  if (text.empty()) return 0;
  const auto& t = CrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : text) c = t[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t DataFileNameHash(std::string_view name) {
  // The search goes by character because a double-byte character's second byte can equal a
  // backslash.
  size_t slash = sjis::FindLastChar(name, '\\');
  std::string_view base = slash == sjis::npos ? name : name.substr(slash + 1);
  return Crc32String(sjis::ToLower(base));
}

}  // namespace sorvin
