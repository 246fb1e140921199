// Little-endian writes into a growing byte buffer: the other half of ByteReader, for the files
// the engine writes field by field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace sorvin {

class ByteWriter {
 public:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U16(uint16_t v);
  void U32(uint32_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void Bytes(std::string_view b) { out_.append(b); }

  const std::string& bytes() const { return out_; }
  size_t size() const { return out_.size(); }
  // The bytes written; the writer is empty afterwards.
  std::string Take() { return std::exchange(out_, std::string()); }

 private:
  std::string out_;
};

}  // namespace sorvin
