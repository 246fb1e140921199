// Small system queries and services: wallpaper, free memory, the start-up wait dialog and the
// cached platform tests. Main thread only, except the processor queries (see below).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvin {

// Result codes of SetDesktopWallpaper: 0 set, 1 path refused, 2 apply failed, 3 could not open
// the desktop settings, 4 the system refused the wallpaper.
constexpr int32_t kWallpaperCannotOpen = 3;

// There is no portable way to set a desktop's wallpaper, so this never claims success: it
// changes nothing and returns kWallpaperCannotOpen. Style: 0 centred, 1 tiled, 2 stretched.
int32_t SetDesktopWallpaper(std::string_view path, int32_t style);

// Available physical memory in bytes, saturated below 4 GiB (0xFFFF0000) so that a large
// machine keeps a large budget; 0x100000 (1 MiB) only when the system cannot tell.
uint32_t GetFreePhysicalMemory();
// The rule above applied to a query result (nullopt: the query failed).
uint32_t SaturateFreeMemory(std::optional<uint64_t> bytes);

// The modern branches of the engine are the only ones here: both 1.
int32_t IsWindowsNT();
int32_t IsVistaOrLater();
// 1 when the processor has MMX. Cached; safe from any thread once asked on the main thread.
int32_t HasMmx();
// Online processors, at least 1. Cached like HasMmx.
int32_t GetProcessorCount();

// The on-screen side of the wait dialog, filled in by the window layer: Show creates the dialog
// of the template centred on the screen and draws it once (any command in it hides it);
// false when no dialog came into being. Hide takes it off the screen and draws once.
class WaitDialogView {
 public:
  virtual ~WaitDialogView() = default;
  virtual bool Show(const void* owner, std::string_view template_name) = 0;
  virtual void Hide() = 0;
};
// Installs the view (not owned); nullptr leaves the dialog logical only. Returns the previous.
WaitDialogView* SetWaitDialogView(WaitDialogView* view);

// Closes an open wait dialog first, then opens one; -1 when none came into being, else 0.
// `owner` is the owner window's handle or null.
int32_t OpenWaitDialog(const void* owner, std::string_view template_name);
// 0 when a dialog was closed, 1 when none was open.
int32_t CloseWaitDialog();
bool WaitDialogIsOpen();

}  // namespace sorvin
