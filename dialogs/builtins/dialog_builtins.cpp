// Thin bindings over dialogs/: the voice names, the font selection and the dialogs scripts open.
#include <string>
#include <vector>

#include "dialogs/builtins/builtin_families.h"
#include "dialogs/font_selection.h"
#include "dialogs/settings_dialogs.h"
#include "dialogs/voice_setup.h"

namespace sorvin {
namespace {

int voice_setup_names(TBuiltinCall& c) {
  std::vector<std::string_view> names;
  // Arguments beyond kVoiceSetupEntries are ignored, and a call without arguments passes on an
  // empty list.
  for (int k = 0; k < c.argc && k < kVoiceSetupEntries; ++k) names.push_back(ArgString(c, k));
  SetVoiceSetupNames(names);
  return ReturnInt(c, 0);
}

int voice_setup_level(TBuiltinCall& c) { return ReturnInt(c, GetVoiceSetupLevel(ArgInt(c, 0))); }

int select_font_dialog(TBuiltinCall& c) {
  // The arguments become the selection before the dialog runs, and the face is read back after it
  // returns, so the script receives whatever selection is in force by then.
  SetFontSelection(ArgString(c, 0), ArgInt(c, 1));
  RunSelFontDialog();
  return ReturnString(c, GetFontSelection().face);
}

int select_font_set(TBuiltinCall& c) {
  SetFontSelection(ArgString(c, 0), ArgInt(c, 1));
  return ReturnInt(c, 0);
}

int select_font_get(TBuiltinCall& c) { return ReturnString(c, GetFontSelection().face); }

int select_font_allow(TBuiltinCall& c) {
  SetAlwaysOfferedFace(ArgString(c, 0));
  return ReturnInt(c, 0);
}

// The dialog draws its sample from the selection as it opens.
int config_dialog(TBuiltinCall& c) {
  RunConfigAllDialog();
  return ReturnInt(c, 0);
}

// The signature must agree with what the function reads: "si" goes with ArgString at 0 and ArgInt
// at 1, while the "*" row belongs to the one function that goes by argc.
constexpr TBuiltinRow kRows[] = {
    {0xb3ffdffa, "voice_setup_names", TBuiltinKind::kNormal, "*", voice_setup_names},
    {0x1f9f3d5a, "voice_setup_level", TBuiltinKind::kNormal, "i", voice_setup_level},
    {0x95ff28f2, "select_font_dialog", TBuiltinKind::kNormal, "si", select_font_dialog},
    {0x1ec3c6bb, "select_font_set", TBuiltinKind::kNormal, "si", select_font_set},
    {0xc5270429, "select_font_get", TBuiltinKind::kNormal, "", select_font_get},
    {0xcd111b0e, "select_font_allow", TBuiltinKind::kNormal, "s", select_font_allow},
    {0x4ea2d1fc, "config_dialog", TBuiltinKind::kNormal, "", config_dialog},
};

}  // namespace

// A const at namespace scope is local to its file by default; the extern declaration in
// builtin_families.h is what makes this table visible to others.
const TBuiltinFamily kDialogBuiltins{"dialogs", kRows};

}  // namespace sorvin
