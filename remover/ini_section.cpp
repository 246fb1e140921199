/*
 * Cuts one section out of an INI file by copying every line outside it, and writes the file back
 * only when the text has changed. An unusable file name or a missing file ends the work without a
 * report; read and write failures are reported.
 */
#include <cerrno>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "remover/removal_steps.h"

namespace sorvin {
namespace {

// Bytes up to 0x20 include CR and LF, so a header is recognised with its line end still attached.
// The unsigned cast keeps bytes from 0x80 up from counting as blanks.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20) s.remove_suffix(1);
  return s;
}

// The name of a "[name]" line, nullopt for any other line.
std::optional<std::string_view> HeaderName(std::string_view line) {
  line = Trim(line);
  if (!line.starts_with("[")) return std::nullopt;
  size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // Text behind the bracket is ignored: "[ a ] x" gives "a".
  return Trim(line.substr(1, close - 1));
}

}  // namespace

std::string WithoutIniSection(std::string_view text, std::string_view section) {
  std::string_view wanted = Trim(section);
  std::string out;
  bool skipping = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    end = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    // Each header decides anew, so every section of that name goes, along with its comments and
    // blank lines. Lines before the first header are kept.
    if (auto name = HeaderName(line)) skipping = sjis::CompareIgnoreCase(*name, wanted) == 0;
    if (!skipping) out += line;
  }
  return out;
}

void RemoveIniSection(const TRemovalPlaces& places, std::string_view file, std::string_view section,
                      TRemovalReport& report) {
  auto name = CleanseFileName(file);
  if (!name) return;
  std::string path = JoinHostPath(places.ini_folder, *name);
  if (!IsHostFile(path)) return;
  std::string text;
  if (!ReadWholeFile(path, text)) {
    report.Failed(path, errno);
    return;
  }
  // The file may be written in either text form; the section is looked for in both.
  std::string kept = WithoutIniSection(text, section);
  // The second pass works on what the first one kept. A section name that does not convert is
  // looked for in its CP932 form only.
  if (auto utf8 = Cp932ToUtf8(section)) kept = WithoutIniSection(kept, *utf8);
  if (kept == text) return;
  if (AtomicWriteFile(path, kept)) {
    report.Removed(path + " [" + Cp932ToUtf8Lossy(section) + "]");
  } else {
    report.failed.push_back(path + ": the section could not be removed");
  }
}

}  // namespace sorvin
