// The built-in family tables of the graphics built-ins library, each defined at the end of its
// file in graphics/builtins/. Start-up registers them, with every other subsystem's, from the
// one list of app/engine_builtins.h.
#pragma once

#include "vm/dispatch/builtin_registry.h"

namespace sorvin {

extern const TBuiltinFamily kPageBuiltins;         // page lifecycle, pixels, fills
extern const TBuiltinFamily kCopyBuiltins;         // copies, blends, mosaics between pages
extern const TBuiltinFamily kImageBuiltins;        // image files into pages, image sizes
extern const TBuiltinFamily kSpriteBuiltins;       // creation, release, paste, order, hiding
extern const TBuiltinFamily kSpriteFileBuiltins;   // sprites on pictures loaded from files
extern const TBuiltinFamily kSpriteTrackBuiltins;  // movement, animation, fades, turns, scales
extern const TBuiltinFamily kViewBuiltins;         // front buffer, view, update lock
extern const TBuiltinFamily kMessageBuiltins;      // the message window
extern const TBuiltinFamily kHistoryBuiltins;      // text history and replay
extern const TBuiltinFamily kDisplayBuiltins;      // view rectangle, window size, full-screen modes
extern const TBuiltinFamily kFontBuiltins;         // fonts, glyph cache, direct text output
extern const TBuiltinFamily kThumbnailBuiltins;    // save thumbnails

}  // namespace sorvin
