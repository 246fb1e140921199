// The speed dialog (the stored speeds as they are) and the system page of the configuration
// dialog (speeds as per mille of the env defaults, skip and quick-save confirmations).
// Main thread only.
#pragma once

#include <cstdint>

#include "dialogs/option_writes.h"

namespace sorvin {

constexpr int32_t kSpeedMax = 5000;

struct TSpeedModel {
  int32_t effect = 0, moji = 0, autos = 0;  // slider positions, kept to 0..kSpeedMax
  bool has_ctrl = false;                    // CTRLKEYDEF: the skip-read-only box exists
  bool ctrl_read_only = false;
};

TSpeedModel OpenSpeedConfig();
// "初期化": the env speeds, and the box to (CTRLKEYDEF = 1). Nothing else changes until OK.
void ResetSpeedConfig(TSpeedModel& m);
// OK: the speeds into the options (writes EffectSpeed, MojiSpeed, AutoSpeed) and, with
// CTRLKEYDEF, the skip-read-only flag (which stores itself).
TOptionWrites AcceptSpeedConfig(const TSpeedModel& m);

struct TSystemPageModel {
  TSpeedModel speeds;           // per mille of the env defaults
  TSpeedModel opened;           // the positions as opened: an unmoved slider keeps its speed
  bool keep_fast_skip = false;  // KEEPFASTSKIP
  bool has_quick = false;       // QUICKLOAD_FAILSAFE is not 2
  bool quickload = false, quicksave = false;
};

// Position of a stored speed: value * 1000 / default in 64 bits, kept to 0..kSpeedMax; a default
// of 0 or less shows 1000. Speed of a position: position * default / 1000.
int32_t SpeedToPerMille(int32_t value, int32_t env_default);
int32_t PerMilleToSpeed(int32_t position, int32_t env_default);

TSystemPageModel OpenSystemPage();
void ResetSystemPage(TSystemPageModel& m);
// OK: the speeds into the options (stored by the dialog's runner), the skip flag at once; the
// writes of the page itself: KEEPFASTSKIP and, with the boxes, QuickloadFailsafe and
// QuicksaveFailsafe.
TOptionWrites AcceptSystemPage(const TSystemPageModel& m);
// The three speeds as the configuration dialog stores them.
TOptionWrites SpeedWrites();

}  // namespace sorvin
