/*
 * Assembles inside a gtest case; an error marks the test failed, yet execution continues with
 * whatever bytes the result holds.
 */
#include <gtest/gtest.h>

#include "tests/support/assembler.h"

namespace sorvin::test {

std::string AssembleOrFail(std::string_view source, const AsmOptions& options) {
  AsmResult r = Assemble(source, options);
  if (!r.ok) ADD_FAILURE() << "assembly failed: " << r.error;
  return std::string(r.bytes.begin(), r.bytes.end());
}

}  // namespace sorvin::test
