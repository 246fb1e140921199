#include "app/engine_builtins.h"

#include <array>

#include "graphics/builtins/page_builtins.h"
#include "graphics/builtins/sprite_builtins.h"
#include "graphics/image_cache.h"
#include "graphics/image_names.h"
#include "vm/builtin_registry.h"
#include "vm/vm_services.h"

namespace sorvin {
namespace {

TPage* LoadSpritePicture(std::string_view name) {
  std::string file;
  return ResolveImageName(name, file) == 0 ? LoadImageCopy(file) : nullptr;
}

bool IsSpriteMaskName(std::string_view name) { return IsMaskName(SplitImageName(name).base) != 0; }

constexpr std::array<const TBuiltinFamily*, 4> kGraphicsFamilies{&kPageBuiltins, &kSpriteBuiltins,
                                                                 &kSpriteTrackBuiltins, &kViewBuiltins};

}  // namespace

bool RegisterEngineBuiltins() {
  bool ok = InstallVmServices();
  ok = RegisterBuiltinFamilies(kGraphicsFamilies) && ok;
  SetSpriteImageSource({LoadSpritePicture, IsSpriteMaskName});
  InstallSpriteVmClock();
  return ok;
}

}  // namespace sorvin
