// Creating, releasing, pasting, ordering and hiding sprites; the family tables.
#include "graphics/builtins/sprite_builtins.h"

#include <algorithm>

#include "graphics/builtins/builtin_families.h"
#include "graphics/pages/dirty_sink.h"
#include "graphics/pages/page_clip.h"
#include "graphics/pages/page_store.h"
#include "graphics/screen/compositor.h"
#include "graphics/sprites/sprite_step.h"
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/exec/vm_clock.h"

namespace sorvin {
namespace {

constexpr const char* kCreateCount =
    "sprite_create : パラメータは１個か５個か６個(_no, _x, _y, _xl, _y, _topage)のどれかにして下さい";

// Sets the script result itself on success and on failure, which is why its callers return
// kBuiltinDone without another ReturnInt. Null means that the error has been reported and the
// result is 0.
TSprite* CreatePageSprite(TBuiltinCall& c) {
  // A wrong count is reported but does not stop the call. With two to four arguments the partial
  // rectangle is ignored and the whole page is used.
  if (c.argc != 1 && c.argc != 5 && c.argc != 6) ReportScriptError("%s", Jp(kCreateCount));
  TPage* src = FindPage(static_cast<THandle>(ArgInt(c, 0)));
  if (!src) return SpriteError(c, "sprite_create : ページが存在しません"), nullptr;
  int32_t x = 0, y = 0, w = src->width, h = src->height;
  if (c.argc >= 5) x = ArgInt(c, 1), y = ArgInt(c, 2), w = ArgInt(c, 3), h = ArgInt(c, 4);
  if (w <= 0 || h <= 0) {
    ReportScriptError("%s", Jp("sprite_create : 大きさが０以下のスプライトは作成できません"));
    // Sizes below 1 are raised after the report, so a width of 0 becomes 1 and the sprite is still
    // created.
    w = std::max(w, 1), h = std::max(h, 1);
  }
  // The sixth argument names the page the sprite is shown on; without it the sprite goes to the
  // front buffer.
  TPage* dst = c.argc >= 6 ? FindPage(static_cast<THandle>(ArgInt(c, 5))) : GetFrontBuffer();
  if (!dst) return SpriteError(c, "sprite_create : 転送先ページが存在しません"), nullptr;
  TSprite* s = CreateSprite(src, x, y, w, h, dst);
  ReturnInt(c, static_cast<int32_t>(s->handle));
  return s;
}

int sprite_create(TBuiltinCall& c) {
  CreatePageSprite(c);
  return kBuiltinDone;
}

int sprite_create_transform(TBuiltinCall& c) {
  // The flag is set after creation, and it makes sprite_paste draw from the sprite's buffer
  // instead of its source page.
  if (TSprite* s = CreatePageSprite(c)) s->transformable = 1;
  return kBuiltinDone;
}

// Draws the sprite once onto a page the script names, which need not be the one given at creation.
int sprite_paste(TBuiltinCall& c) {
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, "sprite_paste : スプライトが存在しません");
  TPage* page = FindPage(static_cast<THandle>(ArgInt(c, 1)));
  if (!page) return SpriteError(c, "sprite_paste : 出力先ページが存在しません");
  // The movement is advanced first so the paste uses the current position. This happens for a
  // hidden sprite too, as the visibility test comes afterwards.
  StepSpriteMove(s);
  if (s->hide != 0 || s->transparency == 255) return ReturnInt(c, 0);
  const TPage* src;
  TPageRect S, D;
  if (s->transformable) {
    // A buffer_time of 0 marks the buffer as out of date, as ModifySet does after a scale change,
    // so StepSprite has to run before the buffer's handle, size and position are read.
    if (s->buffer_time == 0) StepSprite(s);
    src = FindPage(s->buffer);
    S = TPageRect{0, 0, s->bw, s->bh};
    D = TPageRect{s->bx, s->by, 0, 0};
  } else {
    src = FindPage(s->source);
    S = TPageRect{s->sx, s->sy, s->w, s->h};
    D = TPageRect{s->x, s->y, 0, 0};
    // The source rectangle may reach outside the page, because creation does not check it. A
    // failed clip drops the source, and the test below then ends the call quietly.
    if (src && ClipRectToPage(src, &S) != 0) src = nullptr;
  }
  if (!src || S.w <= 0 || S.h <= 0 || ClipCopyRects(src, &S, page, &D) != 0) return ReturnInt(c, 0);
  BlitSpriteRect(src, S, page, D, s->transparency);
  MarkDirtyRect(page, D);
  return ReturnInt(c, 0);
}

int sprite_release(TBuiltinCall& c) {
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, "sprite_release : スプライトが存在しません");
  // Marked while the source page still exists: the mark is carried through it.
  MarkSpriteArea(s);
  // A sprite marked keep has its area marked but is not destroyed.
  if (!s->keep) DestroySprite(s);
  return ReturnInt(c, 0);
}

int sprite_exists(TBuiltinCall& c) { return ReturnInt(c, ArgSprite(c, 0) ? 1 : 0); }

int ps_sprite_get_page(TBuiltinCall& c) {
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, "ps_sprite_get_page: スプライトが存在しません");
  return ReturnInt(c, static_cast<int32_t>(s->source));
}

using Placer = void (*)(TSprite*, TSprite*, bool);

// Shared body of the four ordering built-ins; the placer and the single flag are what tells them
// apart. The sprite's area is marked after the move so the new order gets drawn.
int Place(TBuiltinCall& c, Placer place, bool single, const char* first, const char* second) {
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, first);
  TSprite* other = nullptr;
  // With one argument the other sprite stays null and the placer is called that way. A second
  // argument that names no sprite is an error, and nothing is moved.
  if (c.argc >= 2 && !(other = ArgSprite(c, 1))) return SpriteError(c, second);
  place(s, other, single);
  MarkSpriteArea(s);
  return ReturnInt(c, 0);
}

int sprite_priority_low(TBuiltinCall& c) {
  return Place(c, PlaceSpriteLow, false, "sprite_priority_low : 第１パラメータのスプライトが存在しません",
               "sprite_priority_low : 第２パラメータのスプライトが存在しません");
}
int sprite_priority_high(TBuiltinCall& c) {
  return Place(c, PlaceSpriteHigh, false, "sprite_priority_high : 第１パラメータのスプライトが存在しません",
               "sprite_priority_high : 第２パラメータのスプライトが存在しません");
}
int sprite_priority_low_single(TBuiltinCall& c) {
  return Place(c, PlaceSpriteLow, true,
               "sprite_priority_low_single : 第１パラメータのスプライトが存在しません",
               "sprite_priority_low_single : 第２パラメータのスプライトが存在しません");
}
int sprite_priority_high_single(TBuiltinCall& c) {
  return Place(c, PlaceSpriteHigh, true,
               "sprite_priority_high_single : 第１パラメータのスプライトが存在しません",
               "sprite_priority_high_single : 第２パラメータのスプライトが存在しません");
}

// Hiding is counted: 0 is shown, and each push lowers the count by one. Without arguments it
// applies to the whole sprite list, with one argument to that sprite.
int sprite_push(TBuiltinCall& c) {
  if (c.argc == 0)
    for (TSprite* s = SpriteListHead(); s; s = s->next) --s->hide;
  // Ends the call after the loop over the list, and also when there is more than one argument,
  // where nothing is changed.
  if (c.argc != 1) return ReturnInt(c, 0);
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, "sprite_push: スプライトが存在しません");
  --s->hide;
  return ReturnInt(c, 0);
}

void Pop(TSprite* s) {
  // Undoes one push and stops at 0, so extra pops cannot build up credit against later pushes.
  // From -2 the count goes to -1 and the sprite stays hidden; from -1 it reaches 0 and the area is
  // marked for drawing.
  s->hide = std::min(0, s->hide + 1);
  if (s->hide == 0) MarkSpriteArea(s);
}

int sprite_pop(TBuiltinCall& c) {
  if (c.argc == 0)
    for (TSprite* s = SpriteListHead(); s; s = s->next) Pop(s);
  if (c.argc != 1) return ReturnInt(c, 0);
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, "sprite_pop: スプライトが存在しません");
  Pop(s);
  return ReturnInt(c, 0);
}

// The optional letters allow more argument counts than the handlers want, so creation, push and
// pop test argc themselves.
constexpr TBuiltinRow kRows[] = {
    {0xef4581dc, "sprite_create", TBuiltinKind::kNormal, "i[iiiii*", sprite_create},
    {0xf6a05538, "sprite_create_transform", TBuiltinKind::kNormal, "i[iiiii*", sprite_create_transform},
    {0x4ab0caef, "sprite_paste", TBuiltinKind::kNormal, "ii[ii", sprite_paste},
    {0x58b31737, "sprite_release", TBuiltinKind::kNormal, "i", sprite_release},
    {0xdcc706ef, "sprite_exists", TBuiltinKind::kNormal, "i", sprite_exists},
    {0x265e07d7, "ps_sprite_get_page", TBuiltinKind::kNormal, "i", ps_sprite_get_page},
    {0x69073588, "sprite_priority_low", TBuiltinKind::kNormal, "i[i", sprite_priority_low},
    {0x4a02d664, "sprite_priority_high", TBuiltinKind::kNormal, "i[i", sprite_priority_high},
    {0x7bffc5b1, "sprite_priority_low_single", TBuiltinKind::kNormal, "i[i", sprite_priority_low_single},
    {0x5548ef5e, "sprite_priority_high_single", TBuiltinKind::kNormal, "i[i", sprite_priority_high_single},
    {0x721fa5b7, "sprite_push", TBuiltinKind::kNormal, "[i*", sprite_push},
    {0x63c341b1, "sprite_pop", TBuiltinKind::kNormal, "[i*", sprite_pop},
};

int32_t VmClock() { return GetVmClock(); }

}  // namespace

const TBuiltinFamily kSpriteBuiltins{"sprite", kRows};

// Null when the handle names no sprite; sprite_exists relies on this, and the other handlers turn
// it into an error.
TSprite* ArgSprite(const TBuiltinCall& c, int k) { return FindSprite(static_cast<THandle>(ArgInt(c, k))); }

int SpriteError(TBuiltinCall& c, const char* utf8_text) {
  ReportScriptError("%s", Jp(utf8_text));
  return ReturnInt(c, 0);
}

std::vector<int32_t> ArgInts(const TBuiltinCall& c, int k) {
  std::vector<int32_t> v;
  // With no arguments from k on the result is empty, which the track defines take as a request to
  // stop.
  for (int i = k; i < c.argc; ++i) v.push_back(ArgInt(c, i));
  return v;
}

// Passes the function itself and not a reading, so the sprite code can ask for the time whenever
// it needs it.
void InstallSpriteVmClock() { SetSpriteClock(VmClock); }

}  // namespace sorvin
