/*
 * Routes the dialogs' outside calls through replaceable function pointers held in file-wide state.
 * Each call tests its pointer when it is made, so links may be set or replaced at any time between
 * calls. An unset screen link gives 0 or does nothing, whereas unset sound, Ctrl and opener hooks
 * fall back to the real functions.
 */
#include "dialogs/dialog_links.h"

#include "host/callbacks.h"
#include "platform/desktop_open.h"
#include "platform/input_devices.h"
#include "platform/text_encoding.h"
#include "sound/sound_channels.h"

namespace sorvin {
namespace {

constexpr uint32_t kVkControl = 0x11;

TDialogLinks g_links;
TDialogSound g_sound;
CtrlHeldQuery g_ctrl = nullptr;
AddressOpener g_opener = nullptr;

bool DesktopOpen(std::string_view address) {
  // Full screen is left before the desktop is asked, so the opened page is not started behind a
  // full-screen game.
  RunLeaveFullScreenCallback();
  return OpenWithDesktop(Cp932ToUtf8Lossy(address));
}

}  // namespace

void SetDialogLinks(const TDialogLinks& links) { g_links = links; }
const TDialogLinks& GetDialogLinks() { return g_links; }

int32_t DialogIsFullScreen() { return g_links.is_full_screen ? g_links.is_full_screen() : 0; }
void DialogSwitchScreenMode(int32_t mode) {
  if (g_links.switch_screen_mode) g_links.switch_screen_mode(mode);
}
int32_t DialogGetTopMost() { return g_links.get_top_most ? g_links.get_top_most() : 0; }
void DialogSetTopMost(int32_t on) {
  if (g_links.set_top_most) g_links.set_top_most(on);
}

// The returned set lets a caller put the earlier one back when it is done.
TDialogSound SetDialogSound(const TDialogSound& sound) {
  TDialogSound previous = g_sound;
  g_sound = sound;
  return previous;
}
// The parentheses choose a function and the last pair calls it. The choice is made per member, so
// replacing just the switches leaves the music volume with the sound layer.
void DialogApplySoundSwitches() { (g_sound.apply_switches ? g_sound.apply_switches : ApplySoundSwitches)(); }
void DialogApplyMusicVolume(int32_t volume) {
  (g_sound.apply_music_volume ? g_sound.apply_music_volume : ApplyMusicMasterVolume)(volume);
}

CtrlHeldQuery SetCtrlHeldQuery(CtrlHeldQuery query) {
  CtrlHeldQuery previous = g_ctrl;
  g_ctrl = query;
  return previous;
}
// Only the sign bit of the key state counts as held; the lower bits are ignored.
bool IsCtrlHeld() { return g_ctrl ? g_ctrl() : QueryAsyncKeyState(kVkControl) < 0; }

AddressOpener SetAddressOpener(AddressOpener opener) {
  AddressOpener previous = g_opener;
  g_opener = opener;
  return previous;
}
bool OpenDialogAddress(std::string_view address_cp932) {
  // Tested before the opener is chosen, so a replacement never receives an empty address and full
  // screen is not left for nothing.
  if (address_cp932.empty()) return false;
  return (g_opener ? g_opener : DesktopOpen)(address_cp932);
}

}  // namespace sorvin
