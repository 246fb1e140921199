/*
 * Converts whole strings through two process-wide iconv descriptors, one per direction, each
 * opened on first use and guarded by its own mutex. The strict functions give nothing if any part
 * of the input fails. The lossy ones try the strict way first and fall back to one character at a
 * time, so that only the bad pieces are replaced or dropped. Jp keeps its converted literals in a
 * separate cache.
 */
#include "platform/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>

#include "platform/sjis.h"

namespace sorvin {
namespace {

// iconv descriptors keep shift state, so each conversion resets and the pair is guarded.
struct Converter {
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  iconv_t cd;
  std::mutex mutex;
};

std::optional<std::string> Convert(Converter& c, std::string_view in) {
  // A descriptor that could not be opened makes each conversion fail, even that of an empty
  // string.
  if (c.cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::lock_guard lock(c.mutex);
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  out.resize(in.size() * 4 + 16);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  while (src_left > 0) {
    size_t r = iconv(c.cd, &src, &src_left, &dst, &dst_left);
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) {
        // Growing may move the buffer, so the write position is kept as an offset and dst is
        // rebuilt from it. iconv has already moved src past what it converted, and the loop
        // resumes there.
        size_t used = out.size() - dst_left;
        out.resize(out.size() * 2);
        dst = out.data() + used;
        dst_left = out.size() - used;
        continue;
      }
      // An invalid or cut-off sequence discards what was converted before it.
      return std::nullopt;
    }
  }
  out.resize(out.size() - dst_left);
  return out;
}

Converter& ToUtf8() {
  static Converter c("UTF-8", "CP932");
  return c;
}
Converter& FromUtf8() {
  static Converter c("CP932", "UTF-8");
  return c;
}

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) { return Convert(ToUtf8(), cp932); }
std::optional<std::string> Utf8ToCp932(std::string_view utf8) { return Convert(FromUtf8(), utf8); }

std::string Cp932ToUtf8Lossy(std::string_view cp932) {
  if (auto whole = Cp932ToUtf8(cp932)) return *whole;
  // Convert character by character, replacing what does not convert.
  std::string out;
  for (size_t i = 0; i < cp932.size();) {
    size_t len = sjis::CharLength(cp932, i);
    if (auto one = Cp932ToUtf8(cp932.substr(i, len))) {
      out += *one;
    } else {
      out += "\xEF\xBF\xBD";
    }
    i += len;
  }
  return out;
}

std::string Utf8ToCp932Lossy(std::string_view utf8) {
  if (auto whole = Utf8ToCp932(utf8)) return *whole;
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    uint8_t lead = static_cast<uint8_t>(utf8[i]);
    // The lead byte tells the length: 0xE3 gives 3. A stray continuation byte such as 0x81 counts
    // as 1 and is skipped alone.
    size_t len = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    len = std::min(len, utf8.size() - i);
    if (auto one = Utf8ToCp932(utf8.substr(i, len))) out += *one;
    i += len;
  }
  return out;
}

}  // namespace sorvin

#include <map>
#include <memory>

namespace sorvin {

const char* Jp(const char* utf8_literal) {
  static std::mutex mutex;
  static std::map<const char*, std::unique_ptr<std::string>> cache;
  std::lock_guard lock(mutex);
  auto& slot = cache[utf8_literal];
  // The key is the literal's address, not its text. Entries are never erased, so the returned
  // pointer stays valid; a literal without a CP932 form keeps its UTF-8 bytes.
  if (!slot) slot = std::make_unique<std::string>(Utf8ToCp932(utf8_literal).value_or(utf8_literal));
  return slot->c_str();
}

}  // namespace sorvin
