// What the settings dialogs reach above their library: the screen-mode steps, the always-on-top
// state, the developer texts that start-up keeps, and the desktop's opener. The program fills
// these in at start-up; until then each answers neutrally (window mode, nothing applied, empty
// texts, nothing opened). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvin {

struct TDialogLinks {
  int32_t (*is_full_screen)() = nullptr;
  // 1 full screen, 0 window.
  void (*switch_screen_mode)(int32_t mode) = nullptr;
  int32_t (*get_top_most)() = nullptr;
  // Stores the state and applies it to the window at once.
  void (*set_top_most)(int32_t on) = nullptr;
  void (*set_full_screen_wide_class)(int32_t wide_class) = nullptr;
  void (*set_full_screen_size)(int32_t width, int32_t height) = nullptr;
  void (*set_screen_size)(int32_t width, int32_t height, bool development) = nullptr;
  void (*set_full_screen_format)(int32_t frequency, int32_t bits) = nullptr;
  void (*fit_window_to_work_area)() = nullptr;
  // The registry texts WatchList and Editor as start-up keeps them (CP932).
  std::string (*get_watch_list)() = nullptr;
  void (*set_watch_list)(std::string_view text) = nullptr;
  std::string (*get_editor)() = nullptr;
  void (*set_editor)(std::string_view text) = nullptr;
};

// Replaces every link at once; a null member keeps its neutral answer.
void SetDialogLinks(const TDialogLinks& links);
const TDialogLinks& GetDialogLinks();

// The calls below go through the links, neutral when a link is not set.
int32_t DialogIsFullScreen();
void DialogSwitchScreenMode(int32_t mode);
int32_t DialogGetTopMost();
void DialogSetTopMost(int32_t on);

// The sound layer as the dialogs use it; tests replace it to see what was applied.
struct TDialogSound {
  void (*apply_switches)() = nullptr;
  void (*apply_music_volume)(int32_t volume) = nullptr;
};
// Null members restore the sound layer's own functions. Returns the previous set.
TDialogSound SetDialogSound(const TDialogSound& sound);
void DialogApplySoundSwitches();
void DialogApplyMusicVolume(int32_t volume);

// Whether Ctrl is held as a dialog opens; tests replace it. Null restores the keyboard's answer.
using CtrlHeldQuery = bool (*)();
CtrlHeldQuery SetCtrlHeldQuery(CtrlHeldQuery query);
bool IsCtrlHeld();

// Opens a web address from the game's data with the desktop's opener, after leaving full
// screen; tests replace it. Null restores the desktop's opener. Empty addresses open nothing.
using AddressOpener = bool (*)(std::string_view address_cp932);
AddressOpener SetAddressOpener(AddressOpener opener);
bool OpenDialogAddress(std::string_view address_cp932);

}  // namespace sorvin
