/*
 * Assembles with the engine's own scrambling routine plugged in, replacing any scrambler in the
 * options.
 */
#include "host/crc32.h"
#include "tests/support/assembler.h"

namespace sorvin::test {

AsmResult AssembleWithEngineScrambler(std::string_view source, AsmOptions options) {
  options.scrambler = DescrambleScriptObject;
  return Assemble(source, options);
}

}  // namespace sorvin::test
