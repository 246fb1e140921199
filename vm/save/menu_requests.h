// The player's save and load commands on their way to the scripts: a menu command posts a
// numbered request, and the interpreter tick hands it over between two script turns, to the
// quick save and load and the by-name dialogs here, or to a script event hook. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace sorvin {

namespace menu_hook {
constexpr uint32_t kLoad = 0xaaf02220, kSave = 0x7ce76169, kInterrupt = 0x42629f01, kFullScreen = 0x57b19bf8,
                   kWindowMode = 0xad050bff, kWideMode = 0xedf9f4f1, kCloseQuery = 0x4a6bf175,
                   kNextChoice = 0x5cf65741, kPrevChoice = 0x2bf167d7, kHelp = 0xca908215,
                   kConfig = 0x24b05f59;
}  // namespace menu_hook

struct TMenuRequestState {
  int32_t pending = 0;      // waiting for the next tick; a newer post replaces it
  int32_t in_progress = 0;  // handed over last
  int32_t system_menu = 0;  // the request a script's open system menu answers; 0: none open
  int32_t arrived = 0;      // another request arrived while that menu is open
};
TMenuRequestState& MenuRequests();

// How a hook reaches the scripts: the real one fires the event (with the one value when
// `has_arg`). Tests record instead. Set returns the previous one; nullptr restores the real one.
using TMenuHookFire = void (*)(uint32_t event_code, bool has_arg, int32_t arg);
TMenuHookFire SetMenuHookFire(TMenuHookFire fire);

// False (the request is dropped) for the open system menu's own request; otherwise notes its
// arrival and agrees.
bool AcceptMenuRequest(int32_t code);
// Pends the request unless input is masked; the screen-mode and close requests (92-95) pend
// even then.
void PostMenuRequest(int32_t code);
// Every tick: a request that arrived while a system menu is open tells the scripts so.
void NotifySystemMenu();
// Every tick after NotifySystemMenu; -1 when a saved game is to be loaded (the VM state is set).
int32_t ProcessMenuRequest();
int32_t GetMenuRequestInProgress();
bool IsSaveEnabled();

// sysmenu_enter and sysmenu_leave, as far as the requests go.
void EnterSystemMenu();
void LeaveSystemMenu();
// Every run start clears the whole state.
void ResetMenuRequests();

// The quick-save ring: QuickNum (the newest file) normalised to 0..7.
int32_t ReadQuickNum();
// True only when the file is whole on disk; then the ring moves on. A failure (or saving kept
// off by LOADSAVEDISABLE) leaves the ring and says so.
bool QuickSave();
// True when the newest quick save checks out and the load restart was asked for.
bool QuickLoad();
// Checks the file at `engine_path` and asks for the load restart from it.
bool RequestLoad(const std::string& engine_path);

}  // namespace sorvin
