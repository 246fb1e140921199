// The characters every start-up cache holds: punctuation, kana, and the most used kanji (those
// of JIS level 1 in code order, then the start of level 2).
#include <cstdint>
#include <string>

#include "graphics/text/glyph_builder.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

void AppendRange(std::string& out, int from, int to, std::initializer_list<int> except) {
  for (int code = from; code <= to; ++code) {
    const int trail = code & 0xFF;
    if (trail < 0x40 || trail == 0x7F || trail > 0xFC) continue;
    bool skip = false;
    for (int e : except) skip = skip || e == code;
    if (skip) continue;
    out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(trail));
  }
}

// The first n characters of [from, to] that CP932 defines, in code order.
void AppendKanji(std::string& out, int from, int to, int n) {
  for (int code = from; code <= to && n > 0; ++code) {
    const int trail = code & 0xFF;
    if (trail < 0x40 || trail == 0x7F || trail > 0xFC) continue;
    const char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(trail)};
    if (!Cp932ToUtf8(std::string_view(pair, 2))) continue;
    out.append(pair, 2);
    --n;
  }
}

std::string BuildList() {
  std::string out = Jp("　、。・：？！゛々ー―～…“”（）｛｝「」『』＝＜＞％＆☆♪ｗ");
  AppendRange(out, 0x829F, 0x82F1, {0x82C0, 0x82EC, 0x82EE, 0x82EF});          // ぁ..ん but ぢゎゐゑ
  AppendRange(out, 0x8340, 0x8396, {0x8361, 0x838E, 0x8390, 0x8391, 0x8395});  // ァ..ヶ but ヂヮヰヱヵ
  out += Jp("〝〟");
  AppendKanji(out, 0x889F, 0x9872, 1883);
  AppendKanji(out, 0x989F, 0xEAA4, 146);
  return out;
}

}  // namespace

const std::string& GlyphCacheCharList() {
  static const std::string list = BuildList();
  return list;
}

}  // namespace sorvin
