/*
 * Asks fontconfig for scalable faces that cover Japanese, reduces each to a family name and a
 * pitch flag, and keeps the first one seen for each CP932 name. The result is built afresh on each
 * call from the font layer's shared configuration, so fonts added to that configuration earlier
 * can appear in it.
 */
#include "platform/fonts/face_list.h"

#include <algorithm>
#include <set>

#include "platform/fonts/font_internal.h"
#include "platform/text_encoding.h"

namespace sorvin::fonts {
namespace {

// The family name in the "ja" language when the face lists one, else its first.
std::string FamilyName(FcPattern* font) {
  // Kept as the fallback when the loop ends without finding a "ja" name.
  FcChar8* first = nullptr;
  for (int i = 0;; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, i, &family) != FcResultMatch) break;
    if (!first) first = family;
    FcChar8* lang = nullptr;
    if (FcPatternGetString(font, FC_FAMILYLANG, i, &lang) == FcResultMatch &&
        std::string_view(reinterpret_cast<const char*>(lang)) == "ja")
      return reinterpret_cast<const char*>(family);
  }
  return first ? reinterpret_cast<const char*>(first) : std::string();
}

bool IsFixedPitch(FcPattern* font) {
  int spacing = FC_PROPORTIONAL;
  // A face that states no spacing counts as proportional.
  if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) != FcResultMatch) return false;
  return spacing == FC_MONO || spacing == FC_DUAL || spacing == FC_CHARCELL;
}

}  // namespace

std::vector<TFaceListEntry> ListJapaneseFaces() {
  std::vector<TFaceListEntry> out;
  FcConfig* config = FontLayerConfig();
  if (!config) return out;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  if (FcLangSet* langs = FcLangSetCreate()) {
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
  }
  // Limits the listed patterns to the three properties read below.
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_SPACING, nullptr);
  FcFontSet* fonts = FcFontList(config, pattern, objects);
  std::set<std::string> seen;
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    std::string name = FamilyName(fonts->fonts[i]);
    auto cp932 = Utf8ToCp932(name);
    // The insert comes last, so only usable names enter the set. Styles of one family, such as
    // regular and bold, share a name and give one entry.
    if (name.empty() || !cp932 || !seen.insert(*cp932).second) continue;
    out.push_back({*cp932, IsFixedPitch(fonts->fonts[i])});
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  // Orders by the CP932 bytes, not by reading or locale.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return out;
}

}  // namespace sorvin::fonts
