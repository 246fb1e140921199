// Inputs that once broke a reader, kept as files under tests/<suite>/regressions/ and replayed
// by the suite's ordinary tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorvin::test {

struct KeptInput {
  std::string name;  // file name, for the trace of a failure
  std::string bytes;
};

// Every file of the folder, sorted by name.
std::vector<KeptInput> ReadKeptInputs(const std::string& folder);

// One input that holds several related files: every piece but the last is prefixed with its
// length (u16); a piece cut short by the end of the input, or missing, is what is there.
std::vector<std::string> SplitInput(std::string_view bytes, int parts);
std::string JoinInput(const std::vector<std::string>& pieces);

// The key of the scrambled ".qvt" seeds and kept inputs.
inline constexpr const char* kKeptInputImageKey = "fuzz image key";

// The files of a difference-image input, in the order it holds them: the difference image
// first, then the bases it may name.
inline constexpr const char* kDifferenceInputFiles[] = {"ev01.qvt", "bg01.qvt", "bg02.png"};

}  // namespace sorvin::test
