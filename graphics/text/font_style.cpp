/*
 * Makes text styles from the template and keeps them as a linked stack through prev. Each function
 * takes the caller's top pointer by reference, because pushing and popping change it.
 */
#include "graphics/text/font_style.h"

#include "graphics/pages/page_store.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin {

TFontStyle MakeTemplateStyle() {
  TFontStyle s;
  s.face = Jp("ＭＳ ゴシック");
  TPage* front = GetFrontBuffer();
  // Without a front buffer the style gets handle 0.
  s.page = front ? front->handle : 0;
  return s;
}

bool FaceIsMincho(std::string_view face) { return sjis::Find(face, Jp("明朝")) != sjis::npos; }

void SetStyleFace(TFontStyle& style, std::string_view face) {
  style.face = sjis::Cut(face, kMaxFaceBytes);
  // Tested on the cut name, so a "明朝" lost to the byte limit does not set the flag.
  style.mincho = FaceIsMincho(style.face) ? 1 : 0;
}

TFontStyle* PushTemplateStyle(TFontStyle*& top) {
  auto* s = new TFontStyle(MakeTemplateStyle());
  s->prev = top;
  top = s;
  return s;
}

void PopFontStyle(TFontStyle*& top) {
  if (!top) return;
  TFontStyle* s = top;
  top = s->prev;
  delete s;
}

void FreeFontStyles(TFontStyle*& top) {
  while (top) PopFontStyle(top);
}

TFontStyle& TopFontStyle(TFontStyle*& top) { return top ? *top : *PushTemplateStyle(top); }

}  // namespace sorvin
