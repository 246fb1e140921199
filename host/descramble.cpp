#include <array>
#include <cstring>

#include "host/crc32.h"
#include "platform/byte_reader.h"
#include "platform/byte_writer.h"

namespace sorvin {
namespace {

using KeyTable = std::array<uint8_t, 1024>;

// The script-object key table. Its bytes are fixed for good, since every scrambled "X" object and
// image made for this engine depends on them: starting from s = 0x736F7276 ("sorv"), each byte
// is the top byte of s after s = s * 1103515245 + 12345 (mod 2^32). A test pins its CRC-32.
const KeyTable& ScriptObjectKey() {
  static const KeyTable table = [] {
    KeyTable t{};
    uint32_t s = 0x736F7276u;
    for (auto& b : t) {
      s = s * 1103515245u + 12345u;
      b = static_cast<uint8_t>(s >> 24);
    }
    return t;
  }();
  return table;
}

KeyTable g_image_key{};  // all zero (no change) until a key is set
bool g_image_key_set = false;

// Whole blocks word by word, the tail byte by byte with the table's first bytes. Words are
// loaded and stored in host order on both sides, which is the same as XORing byte by byte.
void Descramble(uint8_t* buffer, int32_t length, const KeyTable& key) {
  if (!buffer || length <= 0) return;
  size_t n = static_cast<size_t>(length);
  size_t pos = 0;
  for (; n - pos >= key.size(); pos += key.size()) {
    for (size_t w = 0; w < key.size(); w += 4) {
      uint32_t a, k;
      std::memcpy(&a, buffer + pos + w, 4);
      std::memcpy(&k, key.data() + w, 4);
      a ^= k;
      std::memcpy(buffer + pos + w, &a, 4);
    }
  }
  for (size_t i = 0; pos + i < n; ++i) buffer[pos + i] ^= key[i];
}

}  // namespace

void DescrambleScriptObject(uint8_t* buffer, int32_t length) {
  Descramble(buffer, length, ScriptObjectKey());
}

void DescrambleImageData(uint8_t* buffer, int32_t length) { Descramble(buffer, length, g_image_key); }

void SetImageScrambleKey(std::string_view key) {
  uint32_t c = Crc32String(key);
  const KeyTable& base = ScriptObjectKey();
  ByteWriter table;
  for (uint32_t i = 0; i < 256; ++i) {
    const size_t from = 4 * ((i + (c & 0xFF)) & 0xFF);
    table.U32(ByteReader(base.data(), base.size(), from).U32() ^ c);
  }
  std::memcpy(g_image_key.data(), table.bytes().data(), g_image_key.size());
  g_image_key_set = true;
}

bool ImageScrambleKeySet() { return g_image_key_set; }

void ResetImageScrambleKeyForTesting() {
  g_image_key.fill(0);
  g_image_key_set = false;
}

}  // namespace sorvin
