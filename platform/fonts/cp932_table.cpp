// CP932 index -> Unicode, built once with iconv: "CP932" rather than "SHIFT_JIS", which lacks
// the NEC and IBM rows and maps 0x8160 to a different tilde.
#include <iconv.h>

#include <array>
#include <memory>

#include "platform/fonts/raster_font.h"

namespace sorvin::fonts {
namespace {

// Converts one CP932 character to one code point, or gives 0 when the bytes are invalid or
// incomplete or yield more or less than one code point.
char32_t ConvertOne(iconv_t cd, const char* in, size_t len) {
  char out[8];
  char* src = const_cast<char*>(in);
  char* dst = out;
  size_t in_left = len, out_left = sizeof out;
  // Puts the shared descriptor back in its initial state, so a failed conversion cannot affect the
  // next.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // One UTF-32 unit takes 4 of the 8 output bytes, so exactly 4 must remain.
  if (iconv(cd, &src, &in_left, &dst, &out_left) == static_cast<size_t>(-1) || in_left != 0 ||
      out_left != 4) {
    return 0;
  }
  const auto* b = reinterpret_cast<const uint8_t*>(out);
  return char32_t{b[0]} | char32_t{b[1]} << 8 | char32_t{b[2]} << 16 | char32_t{b[3]} << 24;
}

std::unique_ptr<std::array<char32_t, 65536>> BuildTable() {
  auto table = std::make_unique<std::array<char32_t, 65536>>();
  table->fill(0);
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  // Without the converter the table stays all zero and each lookup answers "no character".
  if (cd == reinterpret_cast<iconv_t>(-1)) return table;
  for (int b = 0; b < 0x100; ++b) {
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (!lead) {
      char c = static_cast<char>(b);
      (*table)[b] = b == 0 ? 0 : ConvertOne(cd, &c, 1);
      continue;
    }
    for (int t = 0x40; t <= 0xFC; ++t) {
      if (t == 0x7F) continue;
      // The second byte goes in the high half: 0x82 0xA0 is stored at index 0xA082 and gives
      // U+3042.
      char pair[2] = {static_cast<char>(b), static_cast<char>(t)};
      (*table)[static_cast<size_t>(t << 8 | b)] = ConvertOne(cd, pair, 2);
    }
  }
  iconv_close(cd);
  return table;
}

}  // namespace

char32_t Cp932IndexToUnicode(uint32_t code) {
  static const std::unique_ptr<std::array<char32_t, 65536>> table = BuildTable();
  return code < table->size() ? (*table)[code] : 0;
}

}  // namespace sorvin::fonts
