// The seen table of the system file: names an author marks as seen (pictures, scenes), keyed
// by the text before the first dot, lower-cased.
#include "vm/dispatch/builtin_families.h"
#include "vm/save/system_file.h"

namespace sorvin {
namespace {

int seen_set(TBuiltinCall& c) { return ReturnInt(c, SeenSet(ArgString(c, 0))); }
int seen_check(TBuiltinCall& c) { return ReturnInt(c, SeenCheck(ArgString(c, 0)) ? 1 : 0); }

constexpr auto kN = TBuiltinKind::kNormal;
constexpr TBuiltinRow kRows[] = {
    {0xeb5cc468, "seen_set", kN, "s", seen_set},
    {0x99a5de25, "seen_check", kN, "s", seen_check},
};

}  // namespace

const TBuiltinFamily kSeenBuiltins{"seen", kRows};

}  // namespace sorvin
