/*
 * Reads kept input files whole, and packs several pieces into one byte string or takes them apart
 * again. In the packed form all lengths come first, then the pieces back to back.
 */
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
  // Directory iteration order is unspecified; sorting makes replays repeatable.
  std::sort(out.begin(), out.end(), [](const KeptInput& a, const KeptInput& b) { return a.name < b.name; });
  return out;
}

std::vector<std::string> SplitInput(std::string_view rest, int parts) {
  std::vector<size_t> lengths;
  for (int k = 0; k + 1 < parts && rest.size() >= 2; ++k) {
    // Low byte first: 02 00 followed by "abc", split into 2 parts, gives "ab" and "c".
    lengths.push_back(uint8_t(rest[0]) | size_t(uint8_t(rest[1])) << 8);
    rest.remove_prefix(2);
  }
  std::vector<std::string> out;
  for (size_t n : lengths) {
    out.emplace_back(rest.substr(0, n));
    // substr may have returned fewer than n bytes, so the actual size is removed.
    rest.remove_prefix(out.back().size());
  }
  out.emplace_back(rest);
  // Adds empty pieces when the input ended before all lengths were read.
  out.resize(size_t(parts));
  return out;
}

std::string JoinInput(const std::vector<std::string>& pieces) {
  std::string out;
  for (size_t k = 0; k + 1 < pieces.size(); ++k) {
    out += char(pieces[k].size() & 0xFF);
    out += char(pieces[k].size() >> 8 & 0xFF);
  }
  for (const std::string& p : pieces) out += p;
  return out;
}

}  // namespace sorvin::test
