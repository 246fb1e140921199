// What the sprite, sprite file, track and view built-in files share.
#pragma once

#include <vector>

#include "graphics/sprites/sprite.h"
#include "vm/dispatch/builtin_registry.h"

namespace sorvin {

// Sprite tracks run on the interpreter's VM clock.
void InstallSpriteVmClock();

// Shared by the handler files.
TSprite* ArgSprite(const TBuiltinCall& c, int k);
// Reports an engine text (UTF-8 literal) as a script error and gives the result 0.
int SpriteError(TBuiltinCall& c, const char* utf8_text);
// Every argument from k on as an int (the (value, ms) pairs of the track defines).
std::vector<int32_t> ArgInts(const TBuiltinCall& c, int k);

}  // namespace sorvin
