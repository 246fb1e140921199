// Inputs that once broke a reader, kept as files under tests/<suite>/regressions/ and replayed
// by the suite's ordinary tests.
#pragma once

#include <string>
#include <vector>

namespace sorvin::test {

struct KeptInput {
  std::string name;   // file name, for the trace of a failure
  std::string bytes;
};

// Every file of the folder, sorted by name.
std::vector<KeptInput> ReadKeptInputs(const std::string& folder);

}  // namespace sorvin::test
