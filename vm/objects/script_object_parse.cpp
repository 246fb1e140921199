#include <cstring>

#include "host/crc32.h"
#include "vm/objects/script_object.h"

namespace sorvin {
namespace {

// Reads little-endian fields, refusing to step past the end.
class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  bool U32(uint32_t& v) {
    if (b_.size() - pos_ < 4) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(b_.data() + pos_);
    v = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    pos_ += 4;
    return true;
  }
  size_t remaining() const { return b_.size() - pos_; }
  const char* here() const { return b_.data() + pos_; }
  void Skip(size_t n) { pos_ += n; }

 private:
  std::string_view b_;
  size_t pos_ = 0;
};

bool Fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

}  // namespace

bool ParseScriptObject(std::string_view bytes, TParsedObject& out, std::string* why) {
  out = TParsedObject{};
  if (bytes.size() < 16) return Fail(why, "shorter than the magic");
  if (std::memcmp(bytes.data(), kObjectMagicPlain, 16) == 0)
    out.scrambled = false;
  else if (std::memcmp(bytes.data(), kObjectMagicScrambled, 16) == 0)
    out.scrambled = true;
  else
    return Fail(why, "bad magic");
  Reader r(bytes.substr(16));
  uint32_t entry, lines, n, size;
  if (!r.U32(entry) || !r.U32(lines) || !r.U32(n)) return Fail(why, "truncated header");
  if (n == 0) return Fail(why, "no functions");
  // 64-bit arithmetic: 8 * n must fit in what the file still holds.
  if (uint64_t{n} * 8 > r.remaining()) return Fail(why, "function table past the end");
  out.functions.resize(n);
  for (auto& f : out.functions) {
    r.U32(f.name);
    r.U32(f.offset);
  }
  if (!r.U32(size)) return Fail(why, "truncated code size");
  if (size == 0) return Fail(why, "empty code");
  if (size > r.remaining()) return Fail(why, "code past the end");
  if (size > 0x7FFFFFFFu) return Fail(why, "code too large");
  if (lines > kMaxObjectLines) return Fail(why, "line count out of range");
  for (const auto& f : out.functions) {
    if (f.offset >= size) return Fail(why, "function offset outside the code");
  }
  if (entry != 0xFFFFFFFFu && entry >= size) return Fail(why, "entry outside the code");
  out.entry = static_cast<int32_t>(entry);
  out.line_count = static_cast<int32_t>(lines);
  const auto* code = reinterpret_cast<const uint8_t*>(r.here());
  out.code.assign(code, code + size);
  if (out.scrambled) DescrambleScriptObject(out.code.data(), static_cast<int32_t>(size));
  return true;
}

}  // namespace sorvin
