/*
 * Reads little-endian numbers and byte runs from memory it does not own, which must outlive the
 * reader and the views it returns. Each read goes through Take, whose first failure sticks: later
 * reads give zero or an empty view.
 */
#include "platform/byte_reader.h"

namespace sorvin {

ByteReader::ByteReader(std::string_view bytes, size_t start) : bytes_(bytes) {
  if (start > bytes_.size())
    ok_ = false;
  else
    pos_ = start;
}

ByteReader::ByteReader(const uint8_t* data, size_t size, size_t start)
    : ByteReader(std::string_view(reinterpret_cast<const char*>(data), data ? size : 0), start) {}

// Comparing with what remains avoids an overflow in pos_ + n. A failed read leaves the position
// alone.
const uint8_t* ByteReader::Take(size_t n) {
  if (!ok_ || n > remaining()) {
    ok_ = false;
    return nullptr;
  }
  const auto* p = reinterpret_cast<const uint8_t*>(bytes_.data() + pos_);
  pos_ += n;
  return p;
}

uint8_t ByteReader::U8() {
  const uint8_t* p = Take(1);
  return p ? p[0] : 0;
}

uint16_t ByteReader::U16() {
  const uint8_t* p = Take(2);
  return p ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
}

uint32_t ByteReader::U32() {
  const uint8_t* p = Take(4);
  if (!p) return 0;
  // Widened before shifting, so a high top byte cannot overflow int.
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

std::string_view ByteReader::Bytes(size_t n) {
  const uint8_t* p = Take(n);
  return p ? std::string_view(reinterpret_cast<const char*>(p), n) : std::string_view();
}

}  // namespace sorvin
