/*
 * Turns CP932 text into key folder names and one-line fields, and fields back into CP932.
 * EncodeSettingText walks whole characters: plain ASCII stays, what converts exactly becomes
 * UTF-8, and the remaining bytes become %XX. DecodeSettingText tells the three apart by the first
 * byte of each piece, which works because a literal '%' is written escaped and the UTF-8 pieces
 * hold only bytes from 0x80 up.
 */
#include "platform/settings_codec.h"

#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendEscaped(std::string& out, std::string_view bytes) {
  for (unsigned char b : bytes) {
    out += '%';
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The UTF-8 form of one CP932 character, only when it converts back to the same bytes (CP932
// maps some characters twice) and cannot be mistaken for ASCII syntax of the line.
std::optional<std::string> ExactUtf8(std::string_view ch) {
  auto utf8 = Cp932ToUtf8(ch);
  if (!utf8 || utf8->empty()) return std::nullopt;
  for (unsigned char b : *utf8) {
    if (b < 0x80) return std::nullopt;
  }
  auto back = Utf8ToCp932(*utf8);
  if (!back || *back != ch) return std::nullopt;
  return utf8;
}

}  // namespace

std::string EncodeKeyComponent(std::string_view component) {
  std::string out;
  // Case is folded by character before the bytes are looked at singly, so a trail byte keeps its
  // case: 0x83 0x41 becomes %83%41 and 0x83 0x61 becomes %83a, two different folders.
  for (unsigned char b : sjis::ToLower(component)) {
    bool plain = (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '_' || b == '-';
    if (plain) {
      out += static_cast<char>(b);
    } else {
      AppendEscaped(out, std::string_view(reinterpret_cast<const char*>(&b), 1));
    }
  }
  return out;
}

std::string EncodeSettingText(std::string_view cp932, bool is_name) {
  std::string out;
  for (size_t i = 0; i < cp932.size();) {
    size_t len = sjis::CharLength(cp932, i);
    std::string_view ch = cp932.substr(i, len);
    unsigned char b = static_cast<unsigned char>(ch[0]);
    i += len;
    if (len == 1 && b < 0x80) {
      // A newline would end the line, '%' would read as an escape, and '=' would end a name early
      // because the store splits at the first one. The name a=b is written a%3Db.
      bool escape = b < 0x20 || b == 0x7F || b == '%' || (is_name && b == '=');
      if (escape) {
        AppendEscaped(out, ch);
      } else {
        out += ch;
      }
    } else if (auto utf8 = ExactUtf8(ch)) {
      out += *utf8;
    } else {
      AppendEscaped(out, ch);
    }
  }
  return out;
}

std::optional<std::string> DecodeSettingText(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size();) {
    unsigned char b = static_cast<unsigned char>(field[i]);
    if (b == '%') {
      // Both digits must be present: %4 at the end of the field fails, while %41 gives the byte
      // 0x41.
      if (i + 2 >= field.size()) return std::nullopt;
      int hi = HexValue(field[i + 1]), lo = HexValue(field[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 3;
    } else if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
    } else {
      size_t end = i;
      while (end < field.size() && static_cast<unsigned char>(field[end]) >= 0x80) ++end;
      // A UTF-8 character beyond ASCII consists only of high bytes, so converting the whole run
      // never splits one.
      auto cp932 = Utf8ToCp932(field.substr(i, end - i));
      if (!cp932) return std::nullopt;
      out += *cp932;
      i = end;
    }
  }
  return out;
}

}  // namespace sorvin
