/*
 * Reduces a path to the upper-cased key under which script objects are listed and read; only the
 * last separator and the last dot count, so a:b/ep.01.txt becomes EP.01.SNO.
 */
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/objects/script_loader.h"

namespace sorvin {
namespace {
constexpr size_t kMaxNameLength = 127;
}  // namespace

std::string NormalizeObjectName(std::string_view path) {
  size_t cut = sjis::npos;
  for (char sep : {'\\', '/', ':'}) {
    // Searched through sjis, because the second byte of a Shift-JIS character can equal a
    // backslash.
    size_t k = sjis::FindLastChar(path, sep);
    if (k != sjis::npos && (cut == sjis::npos || k > cut)) cut = k;
  }
  std::string_view file = cut == sjis::npos ? path : path.substr(cut + 1);
  size_t dot = sjis::FindLastChar(file, '.');
  if (dot != sjis::npos) file = file.substr(0, dot);
  std::string name = sjis::ToUpper(std::string(file) + ".sno");
  if (name.size() > kMaxNameLength) {
    ReportScriptError(Jp("ファイル名[%s]が長すぎます%d文字以内にしてください。"), name.c_str(),
                      static_cast<int>(kMaxNameLength));
    name = sjis::Cut(name, kMaxNameLength);
  }
  return name;
}

}  // namespace sorvin
