#include "tests/support/kept_inputs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace sorvin::test {

std::vector<KeptInput> ReadKeptInputs(const std::string& folder) {
  std::vector<KeptInput> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(e.path(), std::ios::binary);
    out.push_back({e.path().filename().string(),
                   std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())});
  }
  std::sort(out.begin(), out.end(), [](const KeptInput& a, const KeptInput& b) { return a.name < b.name; });
  return out;
}

}  // namespace sorvin::test
