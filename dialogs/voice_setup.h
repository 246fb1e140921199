// The per-character voice switches: the 30 names the scripts give (voice_setup_names), their
// levels (the options VoiceSetupLvl0..29) and the model of the voice dialog. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dialogs/option_writes.h"
#include "host/settings_options.h"

namespace sorvin {

constexpr int kVoiceSetupEntries = kVoiceSetupLevels;
// Names keep at most 127 bytes, cut at a character boundary.
constexpr size_t kVoiceNameBytes = 127;

struct TVoiceSetupEntry {
  std::string name;  // empty: the character has no check box
  int32_t level = 1000;
};

// Clears the 30 names, then stores the given ones in order (any beyond the 30th are ignored).
void SetVoiceSetupNames(std::span<const std::string_view> names);
const std::string& GetVoiceSetupName(int n);
// The level of character n (n clamped to 0..29); 0 for all while TalkFemale is 0.
int32_t GetVoiceSetupLevel(int32_t n);

struct TVoiceSetupModel {
  bool shown[kVoiceSetupEntries] = {};
  bool checked[kVoiceSetupEntries] = {};  // checked = off (level 0)
  bool all_off = false;                   // "音声は全てOFF"
};

TVoiceSetupModel OpenVoiceSetup();
// OK: TalkFemale and the levels into the options; the writes in the order they are stored
// (IsTalkFemale, VoiceSetupLvl0..29, TalkFemale).
TOptionWrites AcceptVoiceSetup(const TVoiceSetupModel& m);

// Test aid: every name empty.
void ResetVoiceSetupNamesForTesting();

}  // namespace sorvin
