/*
 * Keeps four plain function pointers as process-wide state, each written by its setter and called
 * through its counterpart; setting null removes a hook, and a later one replaces the earlier.
 */
#include "host/callbacks.h"

#include "host/main_window.h"

namespace sorvin {
namespace {
VoidCallback g_leave_full_screen = nullptr;
VoidCallback g_pre_dialog = nullptr;
VoidCallback g_quit = nullptr;
std::string (*g_title_source)() = nullptr;
}  // namespace

void SetLeaveFullScreenCallback(VoidCallback cb) { g_leave_full_screen = cb; }
void RunLeaveFullScreenCallback() {
  if (g_leave_full_screen) g_leave_full_screen();
}
void SetPreDialogCallback(VoidCallback cb) { g_pre_dialog = cb; }
void RunPreDialogCallback() {
  if (g_pre_dialog) g_pre_dialog();
}
void SetQuitCallback(VoidCallback cb) { g_quit = cb; }
void RunQuitCallback() {
  if (g_quit) g_quit();
}
void SetMainWindowTitleSource(std::string (*source)()) { g_title_source = source; }
// A set source is used even when it returns an empty string.
std::string GetBoxCaption() { return g_title_source ? g_title_source() : GetMainWindowTitle(); }

}  // namespace sorvin
