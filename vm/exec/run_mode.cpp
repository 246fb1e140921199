/*
 * Holds the run mode in one variable; passing kRunProduct's own value 1 to the setter changes
 * nothing.
 */
#include "vm/exec/run_mode.h"

namespace sorvin {
namespace {
TRunMode g_mode = kRunUndecided;
}  // namespace

void SetRunMode(int mode) {
  if (mode == -2)
    g_mode = kRunUndecided;
  else if (mode == 0)
    g_mode = kRunDevelopment;
  else if (mode == 2)
    g_mode = kRunProduct;
}

TRunMode GetRunMode() { return g_mode; }

}  // namespace sorvin
