// The configuration dialog: four pages (system, sound, screen, font) that read their options
// as it opens and act on OK or Cancel in the order sound, screen, system, font; the tab last
// shown is kept in CONFIG_LASTPAGE. Main thread only.
#pragma once

#include <cstdint>

#include "dialogs/font_selection.h"
#include "dialogs/option_writes.h"
#include "dialogs/screen_modes.h"
#include "dialogs/speed_config.h"
#include "dialogs/volume_config.h"

namespace sorvin {

enum TConfigPage : int32_t { kSystemPage, kSoundPage, kScreenPage, kFontPage };
constexpr int32_t kConfigPages = 4;

struct TScreenPageModel {
  bool full_screen = false;  // the radio buttons
  bool top_most = false;
  bool save_position = true;
  TModeList modes;
};

struct TFontPageModel {
  TFontModel font;
  bool anti = true, shadow = true, fuchidori = true, bold = false;
};

struct TConfigAllModel {
  int32_t page = kSystemPage;  // the tab shown
  TSystemPageModel system;
  TSoundPageModel sound;
  TScreenPageModel screen;
  TFontPageModel font;
};

TConfigAllModel OpenConfigAll();
// "初期化" of the page shown.
void ResetConfigPage(TConfigAllModel& m);
// OK: every page acts and stores its own values, then CONFIG_LASTPAGE; then the sound values,
// the sound switches applied, and the speeds. Returns every write in its order.
TOptionWrites AcceptConfigAll(const TConfigAllModel& m);
// Cancel: only the tab shown is kept.
TOptionWrites CancelConfigAll(const TConfigAllModel& m);

}  // namespace sorvin
