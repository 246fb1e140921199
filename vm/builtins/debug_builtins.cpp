// The debug-log built-in.
#include "vm/dispatch/builtin_families.h"
#include "vm/errors/debug_log.h"

namespace sorvin {
namespace {

// Product mode writes nothing (WriteDebugLog checks), and the result is 0 either way.
int debugout(TBuiltinCall& c) {
  WriteDebugLog(FormatArgs(c.argc));
  return ReturnInt(c, 0);
}

constexpr TBuiltinRow kRows[] = {
    {0xf3679c34, "debugout", TBuiltinKind::kNormal, "*", debugout},
};

}  // namespace

const TBuiltinFamily kDebugBuiltins{"debug", kRows};

}  // namespace sorvin
