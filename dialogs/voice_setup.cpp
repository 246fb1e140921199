/*
 * Holds the names of the individually switchable voices and links them by index to the levels in
 * UserOptions. An empty name hides its entry in the dialog. The model turns levels into off ticks,
 * and accepting turns the ticks back into level 0 or 1000.
 */
#include "dialogs/voice_setup.h"

#include <algorithm>
#include <cstdio>

#include "platform/sjis.h"

namespace sorvin {
namespace {

std::string g_names[kVoiceSetupEntries];

}  // namespace

void SetVoiceSetupNames(std::span<const std::string_view> names) {
  // All names are cleared first, so a shorter list leaves no old names behind; names beyond the
  // last entry are ignored.
  for (std::string& n : g_names) n.clear();
  const size_t count = std::min<size_t>(names.size(), kVoiceSetupEntries);
  for (size_t i = 0; i < count; ++i) g_names[i] = sjis::Cut(names[i], kVoiceNameBytes);
}

const std::string& GetVoiceSetupName(int n) { return g_names[std::clamp(n, 0, kVoiceSetupEntries - 1)]; }

int32_t GetVoiceSetupLevel(int32_t n) {
  const TUserOptions& o = UserOptions();
  // The overall switch wins: when it is off, every entry reports level 0 whatever is stored for
  // it.
  if (o.talk_female == 0) return 0;
  return o.voice_setup_lvl[std::clamp<int32_t>(n, 0, kVoiceSetupEntries - 1)];
}

TVoiceSetupModel OpenVoiceSetup() {
  TVoiceSetupModel m;
  const TUserOptions& o = UserOptions();
  for (int n = 0; n < kVoiceSetupEntries; ++n) {
    m.shown[n] = !g_names[n].empty();
    m.checked[n] = m.shown[n] && o.voice_setup_lvl[n] == 0;
  }
  m.all_off = o.talk_female == 0;
  return m;
}

TOptionWrites AcceptVoiceSetup(const TVoiceSetupModel& m) {
  TUserOptions& o = UserOptions();
  TOptionWrites w;
  o.talk_female = m.all_off ? 0 : 1;
  AddIntWrite(w, "IsTalkFemale", o.talk_female);
  for (int n = 0; n < kVoiceSetupEntries; ++n) {
    // A level between the two, such as 500, opens unticked and is stored as 1000. Hidden entries
    // are written too, also as 1000, since they open unticked.
    o.voice_setup_lvl[n] = m.checked[n] ? 0 : 1000;
    char name[32];
    std::snprintf(name, sizeof name, "VoiceSetupLvl%d", n);
    AddIntWrite(w, name, o.voice_setup_lvl[n]);
  }
  AddIntWrite(w, "TalkFemale", o.talk_female);
  return w;
}

void ResetVoiceSetupNamesForTesting() {
  for (std::string& n : g_names) n.clear();
}

}  // namespace sorvin
