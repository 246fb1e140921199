/*
 * Holds the current message face and runs the font dialog on a separate model. OpenFontDialog
 * fills the model from the selection, SelectFont changes just the model, and AcceptFontDialog
 * writes the choice back, so cancelling means dropping the model. Which faces are listed depends
 * on the selection's pitch setting and its always offered face.
 */
#include "dialogs/font_selection.h"

#include "host/system_services.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

TFontSelection g_selection;
FaceListSource g_source = nullptr;

// The order matters: vertical faces and the excluded face are refused before the always offered
// name is looked at, so that name cannot bring them back. After that, proportional 0 lets only
// fixed-pitch faces through.
bool Offered(const fonts::TFaceListEntry& face) {
  const TFontSelection& s = g_selection;
  if (face.name.empty() || face.name[0] == '@') return false;  // vertical faces
  if (IsVistaOrLater() && face.name == Jp("メイリオ")) return false;
  if (face.name == s.always_offered) return true;
  return s.proportional != 0 || face.fixed_pitch;
}

}  // namespace

const TFontSelection& GetFontSelection() { return g_selection; }

// The always offered face is left as it was.
void SetFontSelection(std::string_view face, int32_t proportional) {
  g_selection.face = sjis::Cut(face, kFaceNameBytes);
  g_selection.proportional = proportional;
}

void SetAlwaysOfferedFace(std::string_view face) {
  g_selection.always_offered = sjis::Cut(face, kFaceNameBytes);
}

FaceListSource SetFaceListSource(FaceListSource source) {
  FaceListSource previous = g_source;
  g_source = source;
  return previous;
}

TFontList BuildFontList(std::string_view current) {
  TFontList list;
  for (const fonts::TFaceListEntry& face : (g_source ? g_source : fonts::ListJapaneseFaces)()) {
    if (!Offered(face)) continue;
    // The first match wins. The size is read before the face is added, so it is the index the face
    // is about to get: 2 when two names are already listed.
    if (list.selected < 0 && sjis::CompareIgnoreCase(face.name, current) == 0)
      list.selected = static_cast<int32_t>(list.names.size());
    list.names.push_back(face.name);
  }
  // The Windows faces the scripts name are not installed here: the first face stands in.
  if (list.selected < 0 && !list.names.empty()) list.selected = 0;
  return list;
}

TFontModel OpenFontDialog() {
  TFontModel m;
  m.list = BuildFontList(g_selection.face);
  // With an empty list the current face stays as the working one, so the sample still has a name
  // to draw.
  m.working = m.list.selected >= 0 ? m.list.names[m.list.selected] : g_selection.face;
  return m;
}

void SelectFont(TFontModel& m, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= m.list.names.size()) return;
  m.list.selected = index;
  m.working = m.list.names[index];
}

void AcceptFontDialog(const TFontModel& m) {
  if (m.list.selected >= 0) g_selection.face = sjis::Cut(m.list.names[m.list.selected], kFaceNameBytes);
}

// A replaced face source stays in place and has to be restored through SetFaceListSource.
void ResetFontSelectionForTesting() { g_selection = TFontSelection{}; }

}  // namespace sorvin
