/*
 * Gathers the built-in tables of the subsystems into one list and brings them up at start-up.
 * RegisterEngineBuiltins installs the VM services first, registers the list, and then installs the
 * links that join sprites, fonts, sound, messages, voices and dialogs to the rest.
 */
#include "app/engine_builtins.h"

#include "app/dialog_hosts.h"
#include "dialogs/builtins/builtin_families.h"
#include "graphics/builtins/builtin_families.h"
#include "graphics/builtins/font_builtins.h"
#include "graphics/builtins/message_vm.h"
#include "graphics/builtins/page_builtins.h"
#include "graphics/builtins/sprite_builtins.h"
#include "mahjong/builtins/builtin_families.h"
#include "sound/builtins/builtin_families.h"
#include "sound/sound_channels.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/dispatch/vm_services.h"

namespace sorvin {

// The array is a local static, so the returned span stays valid after the call. It holds pointers
// to the tables, not copies of them.
std::span<const TBuiltinFamily* const> EngineBuiltinFamilies() {
  static const TBuiltinFamily* const kFamilies[] = {
      // The VM and the host services it binds
      &kInputBuiltins,
      &kWaitBuiltins,
      &kSkipBuiltins,
      &kThreadBuiltins,
      &kDebugBuiltins,
      &kEventBuiltins,
      &kCallBuiltins,
      &kSettingsBuiltins,
      &kKeyBuiltins,
      &kRegionBuiltins,
      &kMathBuiltins,
      &kTextBuiltins,
      &kArrayBuiltins,
      &kVariableBuiltins,
      &kMessageBoxBuiltins,
      &kTextFileBuiltins,
      &kRegistryBuiltins,
      &kDesktopBuiltins,
      &kSeenBuiltins,
      &kSaveBuiltins,
      &kSaveMenuBuiltins,
      // Graphics
      &kPageBuiltins,
      &kCopyBuiltins,
      &kImageBuiltins,
      &kSpriteBuiltins,
      &kSpriteFileBuiltins,
      &kSpriteTrackBuiltins,
      &kViewBuiltins,
      &kThumbnailBuiltins,
      &kDisplayBuiltins,
      &kFontBuiltins,
      &kMessageBuiltins,
      &kHistoryBuiltins,
      // Sound
      &kMusicBuiltins,
      &kVoiceBuiltins,
      &kEffectBuiltins,
      &kSoundBankBuiltins,
      // Mahjong
      &kMahjongBuiltins,
      // Movies
      &kMovieBuiltins,
      // Settings dialogs
      &kDialogBuiltins,
  };
  return kFamilies;
}

// A refused row does not cut the set-up short: the result is held in ok while the remaining links
// are installed, and reaches the caller only at the end.
bool RegisterEngineBuiltins() {
  InstallVmServices();
  const bool ok = RegisterBuiltinFamilies(EngineBuiltinFamilies());
  InstallSpriteVmClock();
  InstallFontServices();
  InstallSoundSettingsLink();
  InstallMessageServices();
  InstallVoiceLinks();
  InstallDialogHosts();
  return ok;
}

}  // namespace sorvin
