/*
 * Hides and shows the system pointer, with a flag so that repeated calls do not reach the platform
 * again.
 */
#include "host/input_cursor.h"

#include "platform/input_devices.h"

namespace sorvin {
namespace {
bool g_hidden = false;
}  // namespace

void HideCursor() {
  if (g_hidden) return;
  g_hidden = true;
  ShowSystemCursor(false);
}

void RestoreCursor() {
  if (!g_hidden) return;
  g_hidden = false;
  ShowSystemCursor(true);
}

int32_t IsCursorShown() { return g_hidden ? 0 : 1; }

}  // namespace sorvin
