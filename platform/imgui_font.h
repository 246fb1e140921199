// The Japanese face of menus, boxes and dialogs, found through fontconfig. Platform-internal.
#pragma once

#include <string>

struct ImGuiIO;

namespace sorvin {

// File of the Japanese UI face (IPA Gothic preferred); empty when fontconfig finds no face that
// covers Japanese.
std::string FindJapaneseUiFontFile();

// Adds that face with the Japanese glyph ranges to the context's atlas, or ImGui's built-in face
// when there is none (Japanese text then shows as boxes, but nothing fails).
void AddJapaneseUiFont(ImGuiIO& io);

}  // namespace sorvin
