#include "app/engine_builtins.h"

#include <array>

#include "graphics/builtins/page_builtins.h"
#include "graphics/builtins/sprite_builtins.h"
#include "vm/dispatch/builtin_registry.h"
#include "vm/dispatch/vm_services.h"

namespace sorvin {
namespace {

constexpr std::array<const TBuiltinFamily*, 4> kGraphicsFamilies{&kPageBuiltins, &kSpriteBuiltins,
                                                                 &kSpriteTrackBuiltins, &kViewBuiltins};

}  // namespace

bool RegisterEngineBuiltins() {
  bool ok = InstallVmServices();
  ok = RegisterBuiltinFamilies(kGraphicsFamilies) && ok;
  InstallSpriteVmClock();
  return ok;
}

}  // namespace sorvin
