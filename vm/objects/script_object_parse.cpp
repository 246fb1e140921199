/*
 * Checks a script object file from front to back and copies it into vectors, so that later code
 * can use its offsets without checking them again. The layout is 16 magic bytes, entry, line
 * count, function count, function table, code size and code. The first failed check ends the parse
 * and may leave the output partly filled.
 */
#include <cstring>

#include "host/crc32.h"
#include "platform/byte_reader.h"
#include "vm/objects/script_object.h"

namespace sorvin {
namespace {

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
  ByteReader r(bytes, 16);
  const uint32_t entry = r.U32();
  const uint32_t lines = r.U32();
  const uint32_t n = r.U32();
  if (!r.ok()) return Fail(why, "truncated header");
  if (n == 0) return Fail(why, "no functions");
  // Widened so the product cannot wrap: 0x20000000 functions would give 0 in 32 bits. Checked
  // before the resize, so the table is not allocated for a count the data cannot hold.
  if (!r.Holds(uint64_t{n} * 8)) return Fail(why, "function table past the end");
  out.functions.resize(n);
  for (auto& f : out.functions) {
    f.name = r.U32();
    f.offset = r.U32();
  }
  const uint32_t size = r.U32();
  if (!r.ok()) return Fail(why, "truncated code size");
  if (size == 0) return Fail(why, "empty code");
  if (!r.Holds(size)) return Fail(why, "code past the end");
  if (size > 0x7FFFFFFFu) return Fail(why, "code too large");
  if (lines > kMaxObjectLines) return Fail(why, "line count out of range");
  for (const auto& f : out.functions) {
    if (f.offset >= size) return Fail(why, "function offset outside the code");
  }
  // 0xFFFFFFFF means no entry and becomes -1 in the cast below.
  if (entry != 0xFFFFFFFFu && entry >= size) return Fail(why, "entry outside the code");
  out.entry = static_cast<int32_t>(entry);
  out.line_count = static_cast<int32_t>(lines);
  const std::string_view code = r.Bytes(size);
  out.code.assign(code.begin(), code.end());
  if (out.scrambled) DescrambleScriptObject(out.code.data(), static_cast<int32_t>(size));
  return true;
}

}  // namespace sorvin
