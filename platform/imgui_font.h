// The Japanese face of menus, boxes and dialogs, found through fontconfig, and the glyph atlas
// made from it with only the characters the UI has shown. Platform-internal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ImGuiIO;

namespace sorvin {

// File of the Japanese UI face (IPA Gothic preferred); empty when fontconfig finds no face that
// covers Japanese.
std::string FindJapaneseUiFontFile();

// Boxes and menus note their texts (UTF-8) before drawing them; a character not yet in the atlas
// makes it be made again, with that character, before the next frame.
void NoteUiText(const char* utf8);

// What an atlas was made from: the notes it covers and the ranges it keeps pointing at.
struct TUiFontAtlasState {
  uint64_t notes = 0;  // 0: not made
  bool face = false;   // the Japanese face (or ImGui's own) rather than the start-up stand-in
  bool face_wanted = false;
  std::vector<uint16_t> ranges;
};

// Makes the context's atlas again when it is missing or lacks noted characters, and returns
// true when it did (the renderer's font texture must then be made again). Until a text is noted
// or something is drawn, the atlas is ImGui's small built-in face, so a start that shows no
// menu or box reads no font file.
bool UpdateUiFontAtlas(ImGuiIO& io, TUiFontAtlasState& state);

}  // namespace sorvin
