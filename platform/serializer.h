// One routine per record serves writing and reading: the routine names each field once, in
// file order, and the Serializer either writes the field or reads it back into the same
// variable. Reading checks the magic and the version first and bounds every count by what the
// input still holds before the caller allocates; after any failure the fields read as zeros
// and ok() stays false, so a routine may run to its end and be checked once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/byte_reader.h"
#include "platform/byte_writer.h"

namespace sorvin {

class Serializer {
 public:
  // Neither is owned; each must outlive the serializer.
  explicit Serializer(ByteWriter& out) : out_(&out) {}
  explicit Serializer(ByteReader& in) : in_(&in) {}

  bool IsLoading() const { return in_ != nullptr; }
  bool ok() const { return !in_ || in_->ok(); }

  void U8(uint8_t& v) { Field(v, &ByteReader::U8, &ByteWriter::U8); }
  void U16(uint16_t& v) { Field(v, &ByteReader::U16, &ByteWriter::U16); }
  void U32(uint32_t& v) { Field(v, &ByteReader::U32, &ByteWriter::U32); }
  void I32(int32_t& v) { Field(v, &ByteReader::I32, &ByteWriter::I32); }
  // Exactly n raw bytes; a short input leaves s empty.
  void Bytes(std::string& s, size_t n);
  // A u32 length followed by that many bytes.
  void Text(std::string& s);

  // The file's magic bytes: written as given; on reading they must match.
  bool Magic(std::string_view magic);
  // The format version: `current` is written; on reading, 0 or anything newer than `current`
  // fails. version() then tells a routine which fields the file has.
  bool Version(uint32_t current);
  uint32_t version() const { return version_; }
  // A u32 element count of a list whose elements take at least min_bytes each in the file (1
  // when 0 is given): on reading, a count the rest of the input cannot hold fails and reads 0.
  bool Count(uint32_t& n, size_t min_bytes);

 private:
  template <typename T>
  void Field(T& v, T (ByteReader::*read)(), void (ByteWriter::*write)(T)) {
    if (in_)
      v = (in_->*read)();
    else
      (out_->*write)(v);
  }

  ByteWriter* out_ = nullptr;
  ByteReader* in_ = nullptr;
  uint32_t version_ = 0;
};

}  // namespace sorvin
