// The about box (with the development settings in development mode), the user-support box and
// the screen-option box. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/option_writes.h"
#include "dialogs/screen_modes.h"

namespace sorvin {

// Texts of 260-byte fields keep at most 259 bytes.
constexpr size_t kDevTextBytes = 259;

enum TAboutCheck { kReprotNoVoice, kReprotNoPic, kAutoOpenErrorLine, kFastVoicePlay, kLogNoVoice, kLogNoPic };
constexpr int kAboutChecks = 6;

struct TAboutModel {
  std::string text;  // CP932, lines split by '\n'
  std::string url;   // empty: no link
  bool development = false;
  bool checks[kAboutChecks] = {};
  std::string watch_list, editor;
};

// With Ctrl held the engine's own lines and its counters stand in for the game's texts.
TAboutModel OpenAbout(bool ctrl_held);
// OK: in development mode the six flags and the two texts, in memory and in this order in the
// writes; in product mode the box has no setting controls and nothing is written.
TOptionWrites AcceptAbout(const TAboutModel& m);

struct TUserSupportModel {
  std::string url;
  std::string text;  // SUPPORTSTR with every "▼" a line feed
};
TUserSupportModel OpenUserSupport();

struct TScreenOptionModel {
  bool top_most = false;
  TModeList modes;
};
TScreenOptionModel OpenScreenOption();
// OK: always on top from the box; a changed mode is put into force.
void AcceptScreenOption(const TScreenOptionModel& m);

}  // namespace sorvin
