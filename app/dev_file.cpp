/*
 * Reads a small developer text file and turns it into folders and an editor command. ReadDevFile
 * gives the raw bytes, DevFileLines cleans them, and the two readings then pick lines by position.
 * Comment-only and blank lines are gone by then, so positions count only lines with content.
 */
#include "app/dev_file.h"

#include <algorithm>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/process.h"

namespace sorvin {
namespace {

constexpr size_t kLineBytes = 511;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20) s.remove_suffix(1);
  return s;
}

// ';' and '/' are never second bytes of a CP932 character, so a byte search cannot split one.
std::string_view CutComments(std::string_view s) {
  // Without a match, find gives npos and substr keeps the whole text.
  s = s.substr(0, s.find(';'));
  return s.substr(0, s.find("//"));
}

}  // namespace

std::vector<std::string> DevFileLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    // A line longer than the buffer goes on as the next line, as the line reader did.
    size_t nl = bytes.find('\n');
    // The newline counts towards the limit: 600 bytes without one give pieces of 511 and 89. At
    // least one byte is taken each time, so the loop ends.
    size_t take = std::min(nl == std::string_view::npos ? bytes.size() : nl + 1, kLineBytes);
    std::string_view line = Trim(CutComments(bytes.substr(0, take)));
    bytes.remove_prefix(take);
    if (!line.empty()) lines.emplace_back(line);
  }
  return lines;
}

std::string ReadDevFile() {
  std::string bytes;
  if (!ReadWholeFile("fastread.inf", bytes)) ReadWholeFile("fastread.txt", bytes);
  return bytes;
}

int CreateDirectoryPath(std::string_view path) {
  std::string p(path);
  if (p.empty()) return 1;
  // "C:\game\" becomes "C:\game", while "C:\" and a lone "\" keep their separator.
  if (p.size() > 1 && p.back() == '\\' && p[p.size() - 2] != ':') p.pop_back();
  std::optional<std::string> host = EngineToHostPath(p);
  if (!host) return 1;
  return CreateHostFolders(*host) ? 0 : 1;
}

bool KeepDiskCacheByMedium(const std::string& current_host_folder, std::string_view folder) {
  std::optional<std::string> host = EngineToHostPath(folder);
  if (!host) return false;
  return !OnSameFileSystem(current_host_folder, AbsoluteHostPath(*host)) &&
         OnSlowOrReadOnlyMedium(current_host_folder);
}

TDevFolders FirstDevReading(const std::vector<std::string>& lines, const std::string& current_host_folder,
                            KeepDiskCacheFn keep) {
  TDevFolders out;
  if (lines.empty()) return out;
  const std::string& folder = lines[0];
  // back() needs a non-empty string, which holds for lines from DevFileLines. A separator is added
  // only when the folder lacks one.
  CreateDirectoryPath(folder.back() == '\\' ? folder + "savedata" : folder + "\\savedata");
  out.save_folder = folder;
  // A null predicate leaves the disk-cache folder empty.
  if (keep && keep(current_host_folder, folder)) out.disk_cache_folder = folder;
  return out;
}

TDevSecondReading SecondDevReading(const std::vector<std::string>& lines, std::string editor_command) {
  TDevSecondReading out;
  out.editor_command = std::move(editor_command);
  if (!lines.empty()) {
    out.has_cache_line = true;
    out.disk_cache_folder = lines[0];
  }
  if (lines.size() >= 3 && out.editor_command.empty()) out.editor_command = lines[2];
  return out;
}

}  // namespace sorvin
