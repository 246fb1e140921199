// Thin bindings over graphics/text: the thread's style stack, the glyph cache and fontout.
#include "graphics/builtins/font_builtins.h"

#include "graphics/pages/page_store.h"
#include "graphics/text/active_glyph_cache.h"
#include "graphics/text/font_files.h"
#include "graphics/text/font_style.h"
#include "graphics/text/fontout.h"
#include "graphics/text/text_render.h"
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/exec/script_thread.h"
#include "vm/exec/skip_modes.h"

namespace sorvin {
namespace {

// The current thread's stack; a call without a thread (never from a script) uses a spare one.
TFontStyle*& Styles() {
  static TFontStyle* spare = nullptr;
  TScriptThread* t = CurrentThread();
  // A reference is returned so that a push or pop through it changes the pointer kept in the
  // thread itself.
  return t ? reinterpret_cast<TFontStyle*&>(t->font_styles) : spare;
}

// Run as a thread reset hook. FreeFontStyles is given a local copy of the pointer, so the thread's
// own must be cleared here or it would still point at freed styles.
void FreeThreadFontStyles(TScriptThread& t) {
  auto* top = static_cast<TFontStyle*>(t.font_styles);
  FreeFontStyles(top);
  t.font_styles = nullptr;
}

int font_antialias(TBuiltinCall& c) {
  SetFontMode(ArgInt(c, 0));
  return ReturnInt(c, 0);
}

int font_cache_load(TBuiltinCall& c) {
  LoadGlyphCache(ArgString(c, 0), ArgInt(c, 1), ArgInt(c, 2));
  return ReturnInt(c, 0);
}

// The script gets 0 whatever happens; a failure shows only as a message. The name is copied to a
// std::string for %s because a string_view need not end in a zero byte.
int load_font(TBuiltinCall& c) {
  std::string_view name = ArgString(c, 0);
  switch (LoadFontFile(name)) {
    case TLoadFontResult::kAdded:
      break;
    case TLoadFontResult::kMissing:
      ReportScriptError(Jp("load_font: ファイル[%s]が存在しません"), std::string(name).c_str());
      break;
    case TLoadFontResult::kNotAFont:
      ReportScriptError(Jp("load_font: ファイル[%s]はフォントとして読めません"), std::string(name).c_str());
      break;
  }
  return ReturnInt(c, 0);
}

int fontout_push(TBuiltinCall& c) {
  PushTemplateStyle(Styles());
  return ReturnInt(c, 0);
}

int fontout_pop(TBuiltinCall& c) {
  PopFontStyle(Styles());
  return ReturnInt(c, 0);
}

// Sets where the top style draws. An unknown page is reported, then the front buffer takes its
// place so that later text still has a target.
int fontout_locate(TBuiltinCall& c) {
  TFontStyle& s = TopFontStyle(Styles());
  TPage* page = FindPage(static_cast<THandle>(ArgInt(c, 0)));
  if (!page) {
    ReportScriptError("%s", Jp("fontout_locate: 出力先ページが存在しません"));
    page = GetFrontBuffer();
  }
  // The handle is kept rather than the pointer, so fontout looks the page up again and can report
  // one that has since gone.
  s.page = page ? page->handle : 0;
  s.x = ArgInt(c, 1);
  s.y = ArgInt(c, 2);
  return ReturnInt(c, 0);
}

int fontout_color(TBuiltinCall& c) {
  TFontStyle& s = TopFontStyle(Styles());
  s.colour = static_cast<uint32_t>(ArgInt(c, 0));
  // Without the second argument, -1 is stored as an unsigned value with all 32 bits set.
  s.decoration = static_cast<uint32_t>(ArgIntOr(c, 1, -1));
  return ReturnInt(c, 0);
}

int fontout_font(TBuiltinCall& c) {
  TFontStyle& s = TopFontStyle(Styles());
  SetStyleFace(s, ArgString(c, 0));
  s.size = ArgIntOr(c, 1, 20);
  // Left-out values follow from the size: the default 20 gives a width of 10 and a pitch of 25,
  // and 30 gives 15 and 37, as the division drops the fraction. The product is taken in 64 bits so
  // that a huge size cannot overflow it.
  s.width = ArgIntOr(c, 2, s.size / 2);
  s.pitch = ArgIntOr(c, 3, static_cast<int32_t>(int64_t{s.size} * 5 / 4));
  s.line_fill = ArgIntOr(c, 4, 0);
  // Must come after the fields above, because the match is looked up from the completed style.
  s.match = GlyphCacheMatches(s, DrawingFactor());
  return ReturnInt(c, 0);
}

int fontout(TBuiltinCall& c) {
  TFontStyle& s = TopFontStyle(Styles());
  TPage* page = FindPage(s.page);
  if (!page) {
    ReportScriptError("%s", Jp("fontout: 出力先ページが存在しません"));
    return ReturnInt(c, 0);
  }
  std::optional<TFontOutBox> box;
  // The count includes the text, so a box needs at least two numbers after it. With only one, that
  // number is ignored and the text is drawn without a box.
  if (c.argc >= 3) box = TFontOutBox{ArgInt(c, 1), ArgInt(c, 2), ArgIntOr(c, 3, 0)};
  FontOut(s, page, ArgString(c, 0), box);
  return ReturnInt(c, 0);
}

constexpr TBuiltinRow kRows[] = {
    {0x7d8b2c41, "font_antialias", TBuiltinKind::kNormal, "i", font_antialias},
    {0x098399f2, "font_cache_load", TBuiltinKind::kNormal, "sii", font_cache_load},
    {0x877445ce, "load_font", TBuiltinKind::kNormal, "s", load_font},
    {0xb75c3b5f, "fontout_push", TBuiltinKind::kNormal, "", fontout_push},
    {0x9a661709, "fontout_pop", TBuiltinKind::kNormal, "", fontout_pop},
    {0x57f6310d, "fontout_locate", TBuiltinKind::kNormal, "iii", fontout_locate},
    {0x90816c6e, "fontout_color", TBuiltinKind::kNormal, "i[i", fontout_color},
    {0xe186d19a, "fontout_font", TBuiltinKind::kNormal, "s[iiii", fontout_font},
    {0x35a89417, "fontout", TBuiltinKind::kNormal, "s[iii", fontout},
};

}  // namespace

const TBuiltinFamily kFontBuiltins{"font", kRows};

void InstallFontServices() {
  AddThreadResetHook(FreeThreadFontStyles);
  SetSkippingQuery(IsSkipping);
}

}  // namespace sorvin
