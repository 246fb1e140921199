// The script's choice of message face (TFontSelection), the list of faces the font dialogs
// offer, and the model of the font dialog. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fonts/face_list.h"

namespace sorvin {

// Face names keep at most 31 bytes, cut at a character boundary.
constexpr size_t kFaceNameBytes = 31;

struct TFontSelection {
  std::string face;  // CP932
  int32_t proportional = 0;
  std::string always_offered;  // offered whatever its pitch; empty at start
};

const TFontSelection& GetFontSelection();
void SetFontSelection(std::string_view face, int32_t proportional);
void SetAlwaysOfferedFace(std::string_view face);

// Where the installed faces come from; null restores the font layer's list. Returns the
// previous source.
using FaceListSource = std::vector<fonts::TFaceListEntry> (*)();
FaceListSource SetFaceListSource(FaceListSource source);

struct TFontList {
  std::vector<std::string> names;
  int32_t selected = -1;  // -1 only when the list is empty
};
// The faces of the source that the dialog offers, the one named `current` selected (case
// ignored), else the first.
TFontList BuildFontList(std::string_view current);

struct TFontModel {
  TFontList list;
  std::string working;  // the face the sample shows
};
TFontModel OpenFontDialog();
// The user picked entry `index`.
void SelectFont(TFontModel& m, int32_t index);
// OK: the selected face becomes the current face.
void AcceptFontDialog(const TFontModel& m);

// Test aid: the selection as at start.
void ResetFontSelectionForTesting();

}  // namespace sorvin
