/*
 * Holds the single main menu and edits it as settings and game state require. SelectMenuResource
 * loads a bar and attaches it to the screen, TrimMenu then removes or greys items from the env and
 * registry keys, and UpdateMenuState refreshes marks and greying during play. Trimming must follow
 * loading, since it works on the items of the loaded bar. The menu, the cached settings and the
 * dropped folder are plain globals without locks.
 */
#include "host/menus.h"

#include <algorithm>
#include <optional>

#include "host/callbacks.h"
#include "host/display_modes.h"
#include "host/env_file.h"
#include "host/input_joystick.h"
#include "host/input_state.h"
#include "host/menu_commands.h"
#include "host/menu_ids.h"
#include "host/settings_links.h"
#include "host/settings_options.h"
#include "host/settings_registry.h"
#include "platform/desktop_open.h"
#include "platform/menu_bar.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {

constexpr size_t kHelpFileBuffer = 128;
constexpr size_t kMaxDroppedPath = 260;  // with the terminator, as the compiler launch keeps it

Menu g_menu;
TMenuEdition g_edition = TMenuEdition::kMain;
// Empty until the first MenuSettings call fills it; env changes after that go unseen until
// ResetMenusForTesting clears it.
std::optional<TMenuSettings> g_settings;
std::string g_dropped_folder;

// With no link installed the answer is true, so TrimMenu removes the error log item by default.
bool ProductMode() {
  auto product = GetSettingsLinks().is_product_mode;
  return !product || product();
}

bool HelpFileIsNone(const std::string& name) { return sjis::CompareIgnoreCase(name, "none") == 0; }

}  // namespace

TMenuEdition MenuEditionFromEnv() {
  if (GetEnvInt("ZEPAMENU", 0)) return TMenuEdition::kZepa;
  if (GetEnvInt("UXAMENU", 0)) return TMenuEdition::kUxa;
  if (GetEnvInt("QELMENU", 0)) return TMenuEdition::kQel;
  if (GetEnvInt("NOCONFIG", 0)) return TMenuEdition::kNoConfig;
  return TMenuEdition::kMain;
}

const TMenuSettings& MenuSettings() {
  if (!g_settings) {
    TMenuSettings s;
    s.edition = MenuEditionFromEnv();
    s.noconfig = GetEnvInt("NOCONFIG", 0);
    s.gui_exit_dlg = GetEnvInt("GUIEXITDLG", 0);
    s.loadsave_disable = GetEnvInt("LOADSAVEDISABLE", 0);
    s.nosaveas = GetEnvInt("NOSAVEAS", 0);
    s.capture_disable = GetEnvInt("CAPTUREDISABLE", 0);
    s.fn_disable = GetEnvInt("FNDISABLE", 0);
    s.joyuse = GetEnvInt("JOYUSE", 0);
    s.ignore_screen_mode = GetEnvInt("IGNORESCREENMODE", 0);
    char help[kHelpFileBuffer];
    // Assigned to a std::string, so the setting does not depend on the local buffer once the block
    // ends.
    s.help_file = GetEnvString("HELP_FILE", help, sizeof help, "none");
    g_settings = s;
  }
  return *g_settings;
}

void SelectMenuResource(std::string_view resource_name) {
  // A failed lookup leaves g_edition alone, so without this reset an unknown name would load the
  // previously chosen bar again.
  if (!MenuEditionOfResource(resource_name, &g_edition)) g_edition = TMenuEdition::kMain;
  g_menu.Load(BuildMenuBar(g_edition));
  SetScreenMenu(&g_menu);
}

Menu& MainMenu() { return g_menu; }
// The edition of the bar loaded last. It can differ from MenuSettings().edition, which comes from
// the env keys and not from the resource name.
TMenuEdition CurrentMenuEdition() { return g_edition; }

void TrimMenu() {
  using namespace menu_id;
  const TMenuSettings& s = MenuSettings();
  if (HelpFileIsNone(s.help_file)) g_menu.Delete(kHelp);
  // This switch, like NOSAVEAS, CAPTUREDISABLE and FNDISABLE, acts at exactly 1; a value of 2
  // changes nothing here. The other env switches in this function count any nonzero value.
  if (s.loadsave_disable == 1)
    for (uint32_t id : {kSave, kSaveAs, kLoad, kLoadByName}) g_menu.SetEnabled(id, false);
  if (s.nosaveas == 1) {
    g_menu.Delete(kSaveAs);
    g_menu.Delete(kLoadByName);
  }
  if (!GetEnvInt("QELMENU", 0) && !GetEnvInt("RETLASTSEL_ENABLE", 0)) g_menu.Delete(kPrevChoice);
  if (!GetEnvInt("FONTSEL", 0)) g_menu.Delete(kFont);
  if (!GetEnvInt("VOICESEL", 0)) g_menu.Delete(kVoiceSetup);
  // The input services choose the joystick once at start-up; the item only shows their choice.
  if (!s.joyuse)
    g_menu.Delete(kJoystick);
  else
    g_menu.SetChecked(kJoystick, GetJoystickUse() != 0);
  if (s.capture_disable == 1) g_menu.SetEnabled(kCapture, false);
  if (s.fn_disable == 1)
    for (uint32_t id : {kAutoPlay, kReadSkip, kForceSkip, kConfig}) g_menu.Delete(id);
  // With both registry values 0 the movie item goes. Otherwise "1" is stored, so the item stays on
  // later starts too: after one run with the flag at 1, a run with the flag back at 0 still shows
  // the item, but unchecked.
  int32_t movie_flag = ReadEngineRegInt("AbnormalMovieTerminateFlg", 0);
  if (movie_flag == 0 && ReadEngineRegInt("MovieDisableMenu", 0) == 0) {
    g_menu.Delete(kNoMovie);
  } else {
    WriteEngineRegString("MovieDisableMenu", "1");
    g_menu.SetChecked(kNoMovie, movie_flag != 0);
  }
  if (!GetEnvInt("WIDEMODEMENU", 0)) g_menu.Delete(kWideMode);
  g_menu.SetChecked(kWideMode, ReadEngineRegInt("WideMode", 0) != 0);
  if (ProductMode()) g_menu.Delete(kErrorLog);
}

void UpdateMenuState() {
  using namespace menu_id;
  MenuCommandHost& host = GetMenuCommandHost();
  bool full = IsFullScreen() != 0;
  g_menu.SetChecked(kFullScreen, full);
  g_menu.SetChecked(kWindow, !full);
  bool save = host.IsSaveEnabled() && !IsInputMasked();
  // LOADSAVEDISABLE keeps its start-up grey for the whole run.
  bool sticky_grey = MenuSettings().loadsave_disable == 1;
  // Load items are not touched here, so the grey set by TrimMenu needs no second test for them.
  for (uint32_t id : {kSave, kSaveAs}) g_menu.SetEnabled(id, save && !sticky_grey);
  g_menu.SetEnabled(kQuickSave, save);
  g_menu.SetEnabled(kNextChoice, host.IsNextChoiceEnabled());
  g_menu.SetEnabled(kPrevChoice, host.IsPrevChoiceEnabled());
  // Checks at most one item of the run: a value of 2 marks 40020 and clears the other four, and a
  // value outside 0 to 4 clears all five. The speed loop below works the same way for 0 to 3.
  for (uint32_t id = kNanido0; id <= kNanido4; ++id)
    g_menu.SetChecked(id, static_cast<int32_t>(id - kNanido0) == GetNanido());
  for (uint32_t id = kSpeed0; id <= kSpeed3; ++id)
    g_menu.SetChecked(id, static_cast<int32_t>(id - kSpeed0) == GetGameSpeed());
}

void CheckMenuItem(int32_t id, bool checked) { g_menu.SetChecked(static_cast<uint32_t>(id), checked); }
void EnableMenuItem(int32_t id, bool enabled) { g_menu.SetEnabled(static_cast<uint32_t>(id), enabled); }

void OpenHelpFile() {
  const std::string& file = MenuSettings().help_file;
  if (HelpFileIsNone(file)) {
    g_menu.Delete(menu_id::kHelp);
    return;
  }
  RunLeaveFullScreenCallback();
  OpenWithDesktop(file);
}

const std::string& GetDroppedFolder() { return g_dropped_folder; }

bool RememberDroppedFile(std::string_view path) {
  // The longest path kept is 259 bytes. Testing before anything is stored means a refused path
  // leaves an earlier drop in place.
  if (path.size() >= kMaxDroppedPath) return false;
  // The search has to respect CP932 characters, because the byte of a backslash can also be the
  // second half of a double-byte character.
  size_t slash = sjis::FindLastChar(path, '/');
  size_t back = sjis::FindLastChar(path, '\\');
  // Takes the later of the two separators, testing for npos first so that a missing one never
  // enters std::max. "C:\src\a.txt" has its last backslash at 6 and gives "C:\src"; a bare file
  // name gives an empty folder.
  size_t cut = slash == sjis::npos ? back : back == sjis::npos ? slash : std::max(slash, back);
  SetDroppedFile(path);
  g_dropped_folder = cut == sjis::npos ? std::string() : std::string(path.substr(0, cut));
  return true;
}

// File and folder are cleared together, so that they keep describing the same drop.
void ForgetDroppedFile() {
  ClearDroppedFile();
  g_dropped_folder.clear();
}

void ResetMenusForTesting() {
  g_settings.reset();
  g_menu.Load({});
  SetScreenMenu(nullptr);
  g_edition = TMenuEdition::kMain;
  g_dropped_folder.clear();
}

}  // namespace sorvin
