// The page and image built-ins of the scripts, and the two questions they ask of the sprite
// layer, which installs its answers when it starts (until then: no sprite shows any page).
#pragma once

#include "graphics/page.h"
#include "vm/builtin_registry.h"

namespace sorvin {

extern const TBuiltinFamily kPageBuiltins;

using PageShownBySpriteFn = bool (*)(THandle page);
using SpriteSourcePageFn = THandle (*)(THandle sprite);  // 0 when not a live sprite
void SetSpritePageQueries(PageShownBySpriteFn shown, SpriteSourcePageFn source);

// Shared by the handler files.
bool IsPageShownBySprite(THandle page);
THandle SpriteSourcePage(THandle sprite);
TPage* ArgPage(const TBuiltinCall& c, int k);
// Reports "<text>" (an engine literal in UTF-8) as a script error; returns false for chaining.
bool PageError(const char* utf8_text);
// The same as "<the built-in's name> : <text>".
bool NamedPageError(const TBuiltinCall& c, const char* utf8_text);

}  // namespace sorvin
