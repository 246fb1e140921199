#include "platform/imgui_font.h"

#include <fontconfig/fontconfig.h>
#include <imgui.h>

namespace sorvin {
namespace {
constexpr float kUiFontPixels = 18.0f;
}

std::string FindJapaneseUiFontFile() {
  static const std::string cached = [] {
    std::string path;
    // A configuration of our own, released afterwards, leaves fontconfig's global one untouched.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic:lang=ja"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* file = nullptr;
    FcLangSet* langs = nullptr;
    // A fallback match that cannot show Japanese is no better than ImGui's own face.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual)
      path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
  }();
  return cached;
}

void AddJapaneseUiFont(ImGuiIO& io) {
  std::string file = FindJapaneseUiFontFile();
  if (!file.empty() &&
      io.Fonts->AddFontFromFileTTF(file.c_str(), kUiFontPixels, nullptr, io.Fonts->GetGlyphRangesJapanese()))
    return;
  io.Fonts->AddFontDefault();
}

}  // namespace sorvin
