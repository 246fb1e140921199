// Save and load dialogs, the system menu and the save switches.
#include <ctime>

#include "vm/builtins/system_menu.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/dispatch/builtin_host.h"
#include "vm/exec/interpreter.h"
#include "vm/exec/script_thread.h"
#include "vm/input/click_regions.h"
#include "vm/save/loadsave_dialog.h"
#include "vm/save/menu_requests.h"
#include "vm/save/save_file_dialog.h"
#include "vm/save/save_state.h"

namespace sorvin {
namespace {

// The game's own regions while a system menu is open. A second enter keeps the first list, so
// the game's regions are never lost under a menu's.
TClickRegion* g_parked = nullptr;
bool g_has_parked = false;

void FreeRegionList(TClickRegion* r) {
  while (r) {
    TClickRegion* next = r->next;
    delete r;
    r = next;
  }
}

int get_datetime(TBuiltinCall& c) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%y %H:%M:%S", &t);
  return ReturnString(c, text);
}

int save_point_title(TBuiltinCall& c) { return ReturnString(c, SaveSnapshot().header.title); }

int save_dialog(TBuiltinCall& c) {
  std::string path;
  if (SaveFileDialog(path, true, SaveSnapshot().header.title) != 0) return ReturnInt(c, -1);
  // The flag says the last-played slot holds an older game than the one saved: only a save
  // that reached the disk clears it.
  if (WriteSaveFile(path)) SaveFlags().loaded_since_save = 0;
  return ReturnInt(c, 0);
}

int load_dialog(TBuiltinCall& c) {
  std::string path;
  if (SaveFileDialog(path, false, "") != 0 || !RequestLoad(path)) return ReturnInt(c, -1);
  return ReturnInt(c, 0);
}

int sysmenu_enter(TBuiltinCall& c) {
  EnterSystemMenu();
  GetBuiltinHost().HideMovieWindow();
  if (TScriptThread* t = CurrentThread()) {
    if (g_has_parked) {
      FreeClickRegions(*t);
    } else {
      g_parked = ClickRegions(*t);
      g_has_parked = true;
      t->click_regions = nullptr;
    }
  }
  return ReturnInt(c, 0);
}

// Without an enter there is nothing to give back, and the thread keeps its regions.
int sysmenu_leave(TBuiltinCall& c) {
  LeaveSystemMenu();
  GetBuiltinHost().ShowMovieWindow();
  TScriptThread* t = CurrentThread();
  if (t && g_has_parked) {
    FreeClickRegions(*t);
    t->click_regions = g_parked;
    g_parked = nullptr;
    g_has_parked = false;
  }
  return ReturnInt(c, 0);
}

int save_point_disable(TBuiltinCall& c) {
  const int32_t was = SaveFlags().save_point_enabled;
  SaveFlags().save_point_enabled = 0;
  return ReturnInt(c, was);
}

int save_point_enable(TBuiltinCall& c) {
  SaveFlags().save_point_enabled = 1;
  return ReturnInt(c, 0);
}

int save_disable(TBuiltinCall& c) {
  const int32_t was = SaveFlags().save_enabled;
  SaveFlags().save_enabled = 0;
  GetBuiltinHost().UpdateMenuState();
  return ReturnInt(c, was);
}

int save_enable(TBuiltinCall& c) {
  SaveFlags().save_enabled = 1;
  GetBuiltinHost().UpdateMenuState();
  return ReturnInt(c, 0);
}

int save_is_disabled(TBuiltinCall& c) { return ReturnInt(c, SaveFlags().save_enabled == 0 ? 1 : 0); }

int loadsave_dialog(TBuiltinCall& c) {
  return ReturnInt(c, RunLoadSaveDialog(ArgInt(c, 0) != 0, ArgInt(c, 1)));
}

constexpr auto kN = TBuiltinKind::kNormal;
constexpr TBuiltinRow kRows[] = {
    {0x8cd709f9, "get_datetime", kN, "", get_datetime},
    {0x4c99b0ea, "save_point_title", kN, "", save_point_title},
    {0x8f874e29, "save_dialog", kN, "", save_dialog},
    {0x3cba6309, "load_dialog", kN, "", load_dialog},
    {0xc438ba98, "sysmenu_enter", kN, "", sysmenu_enter},
    {0x3378635d, "sysmenu_leave", kN, "", sysmenu_leave},
    {0x7c3b36c5, "save_point_disable", kN, "", save_point_disable},
    {0x1bb47604, "save_point_enable", kN, "", save_point_enable},
    {0x44b5c4ed, "save_disable", kN, "", save_disable},
    {0x4d849aa6, "save_enable", kN, "", save_enable},
    {0x4ffab7c4, "save_is_disabled", kN, "", save_is_disabled},
    {0x9af10167, "loadsave_dialog", kN, "ii", loadsave_dialog},
};

}  // namespace

void ReleaseParkedRegions() {
  FreeRegionList(g_parked);
  g_parked = nullptr;
  g_has_parked = false;
}

const TBuiltinFamily kSaveMenuBuiltins{"save menu", kRows};

}  // namespace sorvin
