#include "app/engine_builtins.h"

#include <array>

#include "graphics/builtins/font_builtins.h"
#include "graphics/builtins/page_builtins.h"
#include "graphics/builtins/sprite_builtins.h"
#include "vm/builtin_registry.h"
#include "vm/vm_services.h"

namespace sorvin {
namespace {

constexpr std::array<const TBuiltinFamily*, 5> kGraphicsFamilies{
    &kPageBuiltins, &kSpriteBuiltins, &kSpriteTrackBuiltins, &kViewBuiltins, &kFontBuiltins};

}  // namespace

bool RegisterEngineBuiltins() {
  bool ok = InstallVmServices();
  ok = RegisterBuiltinFamilies(kGraphicsFamilies) && ok;
  InstallSpriteVmClock();
  InstallFontServices();
  return ok;
}

}  // namespace sorvin
