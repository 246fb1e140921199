/*
 * Answers small questions about the machine and tracks whether the wait dialog is open. The open
 * state is kept here, apart from the view that draws the dialog, so opening and closing work the
 * same with no view installed.
 */
#include "host/system_services.h"

#include "platform/system_info.h"

namespace sorvin {
namespace {

constexpr uint64_t kMemoryCeiling = 0xFFFF0000u;
constexpr uint32_t kMemoryUnknown = 0x100000u;

WaitDialogView* g_view = nullptr;
bool g_wait_open = false;

}  // namespace

int32_t SetDesktopWallpaper(std::string_view path, int32_t style) { return kWallpaperCannotOpen; }

uint32_t SaturateFreeMemory(std::optional<uint64_t> bytes) {
  if (!bytes) return kMemoryUnknown;
  // The limit comes before the cast because a plain cast would wrap: 8 GiB would turn into 0
  // instead of 0xFFFF0000.
  return static_cast<uint32_t>(*bytes < kMemoryCeiling ? *bytes : kMemoryCeiling);
}

uint32_t GetFreePhysicalMemory() { return SaturateFreeMemory(QueryAvailableMemory()); }

int32_t IsWindowsNT() { return 1; }
int32_t IsVistaOrLater() { return 1; }

int32_t HasMmx() {
  static const int32_t cached = QueryMmx() ? 1 : 0;
  return cached;
}

int32_t GetProcessorCount() {
  static const int32_t cached = QueryProcessorCount();
  return cached;
}

// An open dialog stays marked as open, and a later close calls Hide on the new view. Close the
// dialog before changing views.
WaitDialogView* SetWaitDialogView(WaitDialogView* view) {
  WaitDialogView* old = g_view;
  g_view = view;
  return old;
}

int32_t OpenWaitDialog(const void* owner, std::string_view template_name) {
  CloseWaitDialog();
  // When Show fails, the earlier dialog is already gone and the state stays closed.
  if (g_view && !g_view->Show(owner, template_name)) return -1;
  g_wait_open = true;
  return 0;
}

int32_t CloseWaitDialog() {
  if (!g_wait_open) return 1;
  if (g_view) g_view->Hide();
  g_wait_open = false;
  return 0;
}

bool WaitDialogIsOpen() { return g_wait_open; }

}  // namespace sorvin
