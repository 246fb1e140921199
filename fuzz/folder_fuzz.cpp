// A folder data set as the engine indexes it: the input names up to eight files, one a line
// ("/" between subfolders), that are made below a fresh "data" folder; the set is registered
// and every name is looked up and read as a script would spell it.
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "host/file_layer.h"
#include "platform/text_encoding.h"

using namespace sorvin;

namespace {

constexpr size_t kMaxFiles = 8;

// The relative path of a line, or empty: no component may climb out of the folder.
std::string SafeRelativePath(std::string_view line) {
  std::string out;
  while (!line.empty()) {
    size_t cut = line.find('/');
    std::string_view part = line.substr(0, cut);
    line = cut == std::string_view::npos ? std::string_view() : line.substr(cut + 1);
    if (part.empty() || part == "." || part == ".." || part.size() > 200 ||
        part.find('\0') != std::string_view::npos) {
      continue;
    }
    if (!out.empty()) out += '/';
    out += part;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ec;
  std::filesystem::remove_all(fuzz::GamePath("data"), ec);
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> names;
  while (!rest.empty() && names.size() < kMaxFiles) {
    size_t cut = rest.find('\n');
    std::string rel = SafeRelativePath(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    if (rel.empty()) continue;
    try {
      fuzz::WriteGameFile("data/" + rel, rel);
    } catch (const std::filesystem::filesystem_error&) {
      continue;  // a file where a folder was asked for, or the other way round
    }
    names.push_back(rel);
  }
  fuzz::RunInput([&] {
    if (RegisterArchiveSource("data", false) != 0) return;
    for (std::string name : names) {
      for (char& c : name) c = c == '/' ? '\\' : c;
      std::string bytes;
      ReadDataFile(Utf8ToCp932(name).value_or(name), bytes);
    }
  });
  ResetFileLayerForTesting();
  return 0;
}
