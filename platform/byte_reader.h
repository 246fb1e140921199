// Bounded little-endian reads from a byte buffer that came from outside (archives, script
// objects, images, saved state). Every read is checked against what the buffer holds: a read
// that does not fit sets a sticky error, yields zeros and leaves the position where it was, so
// a parser may read a whole header and check ok() once. Nothing is ever read past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sorvin {

class ByteReader {
 public:
  // The buffer is not owned and must outlive the reader. A start past the end gives a reader
  // that has already failed.
  explicit ByteReader(std::string_view bytes, size_t start = 0);
  ByteReader(const uint8_t* data, size_t size, size_t start = 0);
  // A temporary string would be gone before the first read.
  explicit ByteReader(std::string&& bytes, size_t start = 0) = delete;

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  // The next n bytes as a view into the buffer; empty when fewer remain.
  std::string_view Bytes(size_t n);
  void Skip(size_t n) { Take(n); }

  // Whether n more bytes are there, without touching the error: a bound to check a count
  // against before anything is allocated. 64-bit, so count * size cannot wrap first.
  bool Holds(uint64_t n) const { return ok_ && n <= remaining(); }
  // For checks of the values read: marks the input as bad, as a short read does.
  void Fail() { ok_ = false; }

  bool ok() const { return ok_; }
  size_t position() const { return pos_; }
  size_t remaining() const { return bytes_.size() - pos_; }

 private:
  // The n bytes at the position, which moves past them; null (and the error set) when the
  // reader has failed or fewer than n remain.
  const uint8_t* Take(size_t n);

  std::string_view bytes_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace sorvin
