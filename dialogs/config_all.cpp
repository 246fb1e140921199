/*
 * Fills the configuration dialog's model from the settings and the window's present state, and on
 * OK turns the edited model into actions and stored options. The pages differ in who stores: the
 * screen page stores its own write while it acts, whereas the other writes are handed to Append
 * for storing. Either way they are collected in one list for the caller. Cancel stores the page
 * number alone.
 */
#include "dialogs/config_all.h"

#include <algorithm>

#include "dialogs/dialog_links.h"
#include "host/settings_registry.h"

namespace sorvin {
namespace {

TScreenPageModel OpenScreenPage() {
  TScreenPageModel m;
  m.full_screen = DialogIsFullScreen() != 0;
  m.top_most = DialogGetTopMost() != 0;
  m.save_position = GetSaveScreenposSetting() != 0;
  const std::vector<TDisplayModeChoice> modes = QueryDisplayModeChoices();
  m.modes = BuildModeList(modes);
  return m;
}

TFontPageModel OpenFontPage() {
  TFontPageModel m;
  m.font = OpenFontDialog();
  m.anti = GetFontAntiSetting() != 0;
  m.shadow = GetFontShadowSetting() != 0;
  m.fuchidori = GetFuchidoriSetting() != 0;
  m.bold = GetFontBoldSetting() != 0;
  return m;
}

// The screen page stores as it acts: the window settings are in force once OK is done.
TOptionWrites AcceptScreenPage(const TScreenPageModel& m) {
  TOptionWrites w;
  DialogSetTopMost(m.top_most ? 1 : 0);
  AddIntWrite(w, "SaveScreenpos", m.save_position ? 1 : 0);
  StoreOptionWrites(w);
  // With no mode selected, or an index outside the list, the display mode is left alone and only
  // the window or full-screen choice takes effect.
  if (m.modes.selected >= 0 && static_cast<size_t>(m.modes.selected) < m.modes.choices.size())
    ApplyModeChoice(m.modes.choices[m.modes.selected]);
  DialogSwitchScreenMode(m.full_screen ? 1 : 0);
  return w;
}

// The font choice acts at once, but the four switches are only returned; they are not stored until
// the caller passes them to Append.
TOptionWrites AcceptFontPage(const TFontPageModel& m) {
  AcceptFontDialog(m.font);
  TOptionWrites w;
  AddIntWrite(w, "FontAnti", m.anti ? 1 : 0);
  AddIntWrite(w, "FontShadow", m.shadow ? 1 : 0);
  AddIntWrite(w, "Fuchidori", m.fuchidori ? 1 : 0);
  AddIntWrite(w, "FontBold", m.bold ? 1 : 0);
  return w;
}

void Append(TOptionWrites& to, TOptionWrites from, bool store) {
  // Storing has to come before the move, which leaves the strings in "from" without reliable
  // contents.
  if (store) StoreOptionWrites(from);
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

TOptionWrites LastPageWrite(const TConfigAllModel& m) {
  TOptionWrites w;
  AddIntWrite(w, "CONFIG_LASTPAGE", m.page);
  return w;
}

}  // namespace

TConfigAllModel OpenConfigAll() {
  TConfigAllModel m;
  m.sound = OpenSoundPage();
  m.screen = OpenScreenPage();
  m.system = OpenSystemPage();
  m.font = OpenFontPage();
  // A stored page outside the range still opens a real tab: 7 becomes 3 and -1 becomes 0.
  m.page = std::clamp<int32_t>(ReadEngineRegInt("CONFIG_LASTPAGE", 0), 0, kConfigPages - 1);
  return m;
}

void ResetConfigPage(TConfigAllModel& m) {
  switch (m.page) {
    case kSystemPage:
      ResetSystemPage(m.system);
      break;
    case kSoundPage:
      ResetSoundPage(m.sound);
      break;
    case kScreenPage: {
      const int32_t wide = GetFullScWide5Setting();
      const int32_t count = static_cast<int32_t>(m.screen.modes.choices.size());
      // The setting serves as an index into the list; with three modes a value of 3 or -1 keeps
      // the present selection.
      if (wide >= 0 && wide < count) m.screen.modes.selected = wide;
      // This goes back to the window's current state, not to a fixed default as the two checks
      // below do.
      m.screen.full_screen = DialogIsFullScreen() != 0;
      m.screen.top_most = false;
      m.screen.save_position = true;
      break;
    }
    // The font page resets its four switches only; the chosen font in m.font.font stays.
    default:
      m.font.anti = m.font.shadow = m.font.fuchidori = true;
      m.font.bold = false;
      break;
  }
}

TOptionWrites AcceptConfigAll(const TConfigAllModel& m) {
  TOptionWrites w;
  AcceptSoundPage(m.sound);
  // Passed with false because AcceptScreenPage has already stored its write; true would store it
  // twice.
  Append(w, AcceptScreenPage(m.screen), false);
  Append(w, AcceptSystemPage(m.system), true);
  Append(w, AcceptFontPage(m.font), true);
  Append(w, LastPageWrite(m), true);
  Append(w, SoundPageWrites(), true);
  DialogApplySoundSwitches();
  Append(w, SpeedWrites(), true);
  return w;
}

TOptionWrites CancelConfigAll(const TConfigAllModel& m) {
  TOptionWrites w = LastPageWrite(m);
  StoreOptionWrites(w);
  return w;
}

}  // namespace sorvin
