/*
 * Moves each field between a variable and the stream in the direction the constructor chose. Text
 * lengths pass through Count, which bounds them before any bytes are read.
 */
#include "platform/serializer.h"

#include <algorithm>

namespace sorvin {

void Serializer::Bytes(std::string& s, size_t n) {
  if (!in_) {
    out_->Bytes(std::string_view(s).substr(0, n));
    // Zeros pad a short string to the fixed width: 3 bytes in a field of 8 get 5.
    out_->Bytes(std::string(n - std::min(n, s.size()), '\0'));
    return;
  }
  s.assign(in_->Bytes(n));
}

void Serializer::Text(std::string& s) {
  uint32_t n = static_cast<uint32_t>(s.size());
  Count(n, 1);
  Bytes(s, n);
}

bool Serializer::Magic(std::string_view magic) {
  if (!in_) {
    out_->Bytes(magic);
    return true;
  }
  if (in_->Bytes(magic.size()) != magic) in_->Fail();
  return in_->ok();
}

bool Serializer::Version(uint32_t current) {
  version_ = current;
  U32(version_);
  if (in_ && (version_ == 0 || version_ > current)) {
    in_->Fail();
    version_ = 0;
  }
  return ok();
}

bool Serializer::Count(uint32_t& n, size_t min_bytes) {
  U32(n);
  // The product is taken in 64 bits: in 32 bits, 0x40000000 elements of 4 bytes would wrap to 0
  // and pass.
  if (in_ && !in_->Holds(uint64_t{n} * (min_bytes ? min_bytes : 1))) {
    in_->Fail();
    n = 0;
  }
  return ok();
}

}  // namespace sorvin
