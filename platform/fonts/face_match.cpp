// Face lookup by name through fontconfig. The Windows faces the scripts name are aliased to the
// IPA faces of the same design, and any name no face answers to ends on IPA Gothic.
#include <fontconfig/fontconfig.h>

#include "platform/fonts/font_internal.h"
#include "platform/fonts/raster_font.h"
#include "platform/text_encoding.h"

namespace sorvin::fonts {
namespace {

// Debian's own aliases send both proportional MS faces to the monospace IPA faces; these rules
// put the matching IPA face first.
constexpr const char* kAliases = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="strong"><family>ＭＳ ゴシック</family><prefer><family>IPAGothic</family></prefer></alias>
  <alias binding="strong"><family>ＭＳ Ｐゴシック</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="strong"><family>ＭＳ 明朝</family><prefer><family>IPAMincho</family></prefer></alias>
  <alias binding="strong"><family>ＭＳ Ｐ明朝</family><prefer><family>IPAPMincho</family></prefer></alias>
</fontconfig>
)";

constexpr const char* kFallbackFamily = "IPAGothic";

// Destroyed at exit: fontconfig keeps parts of its parsed rules where only the config finds them.
struct TConfigHolder {
  FcConfig* config = nullptr;
  TConfigHolder() {
    config = FcInitLoadConfigAndFonts();
    if (config) FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kAliases), FcFalse);
  }
  ~TConfigHolder() {
    if (config) FcConfigDestroy(config);
  }
};

}  // namespace

FcConfig* FontLayerConfig() {
  static TConfigHolder holder;
  return holder.config;
}

TFaceFile MatchFaceFile(std::string_view face_cp932) {
  TFaceFile out;
  FcConfig* config = FontLayerConfig();
  if (!config) return out;
  FcPattern* pattern = FcPatternCreate();
  std::string family = Cp932ToUtf8(face_cp932).value_or(std::string());
  if (!family.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // After the named family, before the generic families the substitution appends.
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFallbackFamily));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  if (FcLangSet* langs = FcLangSetCreate()) {
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
  }
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcChar8* file = nullptr;
  int index = 0;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    out.path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return out;
}

bool AddFontFileToConfig(const std::string& host_path) {
  FcConfig* config = FontLayerConfig();
  return config &&
         FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(host_path.c_str())) == FcTrue;
}

void ClearAppFonts() {
  if (FcConfig* config = FontLayerConfig()) FcConfigAppFontClear(config);
}

}  // namespace sorvin::fonts
