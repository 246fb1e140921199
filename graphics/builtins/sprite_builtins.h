// The sprite, view and compositor built-ins of the scripts, and what start-up plugs into them.
#pragma once

#include <string_view>
#include <vector>

#include "graphics/sprite.h"
#include "vm/builtin_registry.h"

namespace sorvin {

extern const TBuiltinFamily kSpriteBuiltins;       // creation, release, paste, order, hiding
extern const TBuiltinFamily kSpriteTrackBuiltins;  // movement, animation, fades, turns, scales
extern const TBuiltinFamily kViewBuiltins;         // front buffer, view, update lock

// Where sprite_create_file gets its pictures; the image cache's loader is plugged in at
// start-up. Until then no image exists.
struct SpriteImageSource {
  // A new unkept page holding the named image, or null when there is none.
  TPage* (*load)(std::string_view name_cp932) = nullptr;
  // True for a name that asks for a mask plane (a base name ending in "_").
  bool (*is_mask_name)(std::string_view name_cp932) = nullptr;
};
void SetSpriteImageSource(const SpriteImageSource& source);

// Sprite tracks run on the interpreter's VM clock.
void InstallSpriteVmClock();

// Shared by the handler files.
TSprite* ArgSprite(const TBuiltinCall& c, int k);
// Reports an engine text (UTF-8 literal) as a script error and gives the result 0.
int SpriteError(TBuiltinCall& c, const char* utf8_text);
// Every argument from k on as an int (the (value, ms) pairs of the track defines).
std::vector<int32_t> ArgInts(const TBuiltinCall& c, int k);

}  // namespace sorvin
