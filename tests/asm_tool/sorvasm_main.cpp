// sorvasm SOURCE OUTPUT [--builtins FILE]: assembles a script object for the demo build and
// tests. The built-ins file holds "name id" lines.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/assembler.h"

namespace {

// Binary mode keeps the bytes as they are on disk. When the file cannot be opened, out is left
// untouched.
bool ReadFile(const char* path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--builtins")) {
    std::fprintf(stderr, "usage: sorvasm SOURCE OUTPUT [--builtins FILE]\n");
    return 2;
  }
  std::string source;
  if (!ReadFile(argv[1], source)) {
    std::fprintf(stderr, "sorvasm: cannot read %s\n", argv[1]);
    return 1;
  }
  // The transparent std::less<> lets find take a string_view without building a std::string for
  // each lookup.
  std::map<std::string, uint32_t, std::less<>> builtins;
  if (argc == 5) {
    std::ifstream in(argv[4]);
    if (!in) {
      std::fprintf(stderr, "sorvasm: cannot read %s\n", argv[4]);
      return 1;
    }
    std::string name;
    // The id is read as text so that stoul with base 0 can pick the radix from the prefix: "0x1F"
    // gives 31, "31" gives 31 and "010" gives 8. A repeated name keeps its last id.
    std::string id;
    while (in >> name >> id) builtins[name] = static_cast<uint32_t>(std::stoul(id, nullptr, 0));
  }
  sorvin::test::AsmOptions options;
  // Holds builtins by reference, so the map must outlive the assembly. Without --builtins the map
  // is empty and no name resolves.
  options.builtin_id = [&](std::string_view n) -> std::optional<uint32_t> {
    auto it = builtins.find(n);
    if (it == builtins.end()) return std::nullopt;
    return it->second;
  };
  sorvin::test::AsmResult r = sorvin::test::AssembleWithEngineScrambler(source, options);
  if (!r.ok) {
    std::fprintf(stderr, "%s: %s\n", argv[1], r.error.c_str());
    return 1;
  }
  // Written beside the target and renamed over it, so a failed run leaves no half file.
  std::string tmp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(r.bytes.data()), static_cast<std::streamsize>(r.bytes.size()));
    // Buffered bytes may fail only when they are flushed, so the stream is checked here, before
    // the rename can replace a good target.
    if (!out.flush()) {
      std::fprintf(stderr, "sorvasm: cannot write %s\n", tmp.c_str());
      std::remove(tmp.c_str());
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "sorvasm: cannot write %s\n", argv[2]);
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}
