// The page and image built-ins of the scripts.
#pragma once

#include "graphics/pages/page.h"
#include "vm/dispatch/builtin_registry.h"

namespace sorvin {

extern const TBuiltinFamily kPageBuiltins;

// Shared by the handler files.
TPage* ArgPage(const TBuiltinCall& c, int k);
// Reports "<text>" (an engine literal in UTF-8) as a script error; returns false for chaining.
bool PageError(const char* utf8_text);
// The same as "<the built-in's name> : <text>".
bool NamedPageError(const TBuiltinCall& c, const char* utf8_text);

}  // namespace sorvin
