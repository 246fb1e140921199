// The built-in family tables of the sound built-ins library, each defined at the end of its
// file in sound/builtins/. Start-up registers them, with every other subsystem's, from the one
// list of app/engine_builtins.h.
#pragma once

#include "vm/dispatch/builtin_registry.h"

namespace sorvin {

extern const TBuiltinFamily kMusicBuiltins;      // the music channel
extern const TBuiltinFamily kVoiceBuiltins;      // the voice channel
extern const TBuiltinFamily kEffectBuiltins;     // sound, sound2..4 and sound file lookups
extern const TBuiltinFamily kSoundBankBuiltins;  // the numbered voice_ch and sound_ch banks
extern const TBuiltinFamily kMovieBuiltins;      // the movie window

}  // namespace sorvin
