// What the page, copy and image built-in files share.
#pragma once

#include "graphics/pages/page.h"
#include "vm/dispatch/builtin_registry.h"

namespace sorvin {

TPage* ArgPage(const TBuiltinCall& c, int k);
// Reports "<text>" (an engine literal in UTF-8) as a script error; returns false for chaining.
bool PageError(const char* utf8_text);
// The same as "<the built-in's name> : <text>".
bool NamedPageError(const TBuiltinCall& c, const char* utf8_text);

}  // namespace sorvin
