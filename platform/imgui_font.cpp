#include "platform/imgui_font.h"

#include <fontconfig/fontconfig.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace sorvin {
namespace {
constexpr float kUiFontPixels = 18.0f;

// Every character noted so far, and how many notes added one.
struct TNotes {
  ImFontGlyphRangesBuilder chars;
  uint64_t count = 1;
};

TNotes& Notes() {
  static TNotes* notes = new TNotes();  // outlives exit handlers
  return *notes;
}

// ASCII, kana and the common kanji, so that a label nobody noted still shows, plus every noted
// character (the rarer kanji of a box or a file name).
void BuildRanges(ImGuiIO& io, TUiFontAtlasState& state) {
  ImFontGlyphRangesBuilder builder = Notes().chars;
  for (ImWchar c = 0x20; c < 0x7F; ++c) builder.AddChar(c);
  builder.AddRanges(io.Fonts->GetGlyphRangesJapanese());
  ImVector<ImWchar> ranges;
  builder.BuildRanges(&ranges);
  state.ranges.assign(ranges.begin(), ranges.end());
}

// One-byte coverage and no horizontal oversampling: the atlas holds what the UI shows at the
// size it shows it, and its pixels are dropped once the renderer has its texture.
void AddFace(ImGuiIO& io, TUiFontAtlasState& state) {
  BuildRanges(io, state);
  ImFontConfig config;
  config.OversampleH = 1;
  config.OversampleV = 1;
  config.PixelSnapH = true;
  const std::string file = FindJapaneseUiFontFile();
  if (!file.empty() && io.Fonts->AddFontFromFileTTF(file.c_str(), kUiFontPixels, &config,
                                                    reinterpret_cast<const ImWchar*>(state.ranges.data())))
    return;
  io.Fonts->AddFontDefault();
}

}  // namespace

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

void NoteUiText(const char* utf8) {
  TNotes& notes = Notes();
  for (const char* p = utf8; *p;) {
    unsigned int c = 0;
    p += ImTextCharFromUtf8(&c, p, nullptr);
    if (c == 0 || c > IM_UNICODE_CODEPOINT_MAX || notes.chars.GetBit(c)) continue;
    notes.chars.SetBit(c);
    ++notes.count;
  }
}

bool UpdateUiFontAtlas(ImGuiIO& io, TUiFontAtlasState& state) {
  const bool want_face = state.face_wanted || Notes().count > 1;
  if (state.notes != 0 && state.face == want_face && (!state.face || state.notes == Notes().count))
    return false;
  io.Fonts->Clear();
  if (want_face) {
    AddFace(io, state);
  } else {
    io.Fonts->AddFontDefault();
  }
  io.Fonts->Build();
  state.notes = Notes().count;
  state.face = want_face;
  return true;
}

}  // namespace sorvin
