// Text for the tester's clipboard. SetClipboardText arms an append: the next error box adds its
// text behind what was copied, so a report can carry both.
#pragma once

#include <cstdint>
#include <string_view>

namespace sorvin {

// Puts the CP932 text on the clipboard and arms the append. 0, or -1 when it could not be set.
int32_t SetClipboardText(std::string_view text);

// When armed, appends the text to the clipboard's current text (at most 4095 bytes) if both stay
// below 4096 bytes, else the text alone (cut to 4095) replaces it; when not armed the text
// replaces the clipboard. Disarms in every case. 0, or -1 when it could not be set.
int32_t AppendClipboardText(std::string_view text);

// Test aid: disarms the append.
void ResetClipboardAppendForTesting();

}  // namespace sorvin
