/*
 * Converts the literal, then cuts it at the first "%s" to splice the argument in; a text without
 * one comes back without the argument.
 */
#include "remover/jp_format.h"

#include "platform/text_encoding.h"

namespace sorvin {

std::string FormatJp(const char* utf8_format, const std::string& arg_cp932) {
  std::string format = Jp(utf8_format);
  size_t at = format.find("%s");
  if (at == std::string::npos) return format;
  return format.substr(0, at) + arg_cp932 + format.substr(at + 2);
}

}  // namespace sorvin
