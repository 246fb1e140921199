// The instruction-set paths of the vector row routines. Each routine family builds some of them
// and takes the best one the processor runs at its first row; tests and benchmarks may force
// another to compare them.
#pragma once

namespace sorvin {

enum class TSimdPath { kPlain, kSse2, kSsse3, kAvx2 };

const char* SimdPathName(TSimdPath path);
// Whether this build has vector code for the path at all and the processor runs it.
bool SimdPathRuns(TSimdPath path);

}  // namespace sorvin
