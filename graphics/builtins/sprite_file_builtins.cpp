// Sprites on pictures loaded from image files, owned by the sprite.
#include <algorithm>
#include <string>

#include "graphics/builtins/builtin_families.h"
#include "graphics/builtins/sprite_builtins.h"
#include "graphics/image/image_cache.h"
#include "graphics/image/image_names.h"
#include "graphics/pages/page_store.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/exec/run_mode.h"

namespace sorvin {
namespace {

constexpr size_t kMaxName = 259;
// Each Retry of the missing-file box looks again; a bound keeps a box that always answers
// Retry from looping for ever.
constexpr int kMaxLookups = 100;

// A new unkept page holding the named image, or null when there is none.
TPage* Load(std::string_view name) {
  std::string file;
  return ResolveImageName(name, file) == 0 ? LoadImageCopy(file) : nullptr;
}

TPage* LoadOrStandIn(std::string_view name) {
  TPage* page = Load(name);
  if (GetRunMode() == kRunDevelopment) {
    for (int i = 0; !page && i < kMaxLookups; ++i) {
      ReportScriptError(Jp("sprite_create_file : ファイル[%s]が存在しません"), std::string(name).c_str());
      page = Load(name);
    }
  }
  if (page) return page;
  const bool mask = IsMaskName(SplitImageName(name).base) != 0;
  return mask ? CreatePage8(1, 1, false) : CreatePage24(1, 1, false);
}

// False (reported) when a mask picture exists but does not fit the page.
bool AttachMaskPicture(TPage* page, std::string_view name) {
  std::string mask_name = MaskImageName(name);
  TPage* mask = Load(mask_name);
  if (!mask) return true;
  const char* problem = nullptr;
  if (!mask->is8) {
    ReportScriptError(Jp("sprite_create_file : ファイル[%s]は8ビットでは有りません"), mask_name.c_str());
    problem = "8-bit";
  } else if (mask->width != page->width || mask->height != page->height) {
    ReportScriptError("%s", Jp("sprite_create_file : ページの大きさをそろえる必要が有ります。"));
    problem = "size";
  }
  if (problem) {
    FreePage(mask, true);
    return false;
  }
  return AttachMaskPage(page, mask, true);
}

TSprite* CreateFileSprite(TBuiltinCall& c) {
  if (c.argc != 1 && c.argc != 5 && c.argc != 6)
    ReportScriptError("%s", Jp("sprite_create_file : パラメータは１個か５個か６個(_file, _x, _y, _xl, _yl, "
                               "_topage)のどれかにして下さい"));
  std::string_view arg = ArgString(c, 0);
  std::string name(arg.substr(0, sjis::CutLength(arg, kMaxName)));
  TPage* dst = c.argc >= 6 ? FindPage(static_cast<THandle>(ArgInt(c, 5))) : GetFrontBuffer();
  if (!dst) return SpriteError(c, "sprite_create_file : 転送先ページが存在しません"), nullptr;
  TPage* page = LoadOrStandIn(name);
  if (!page) return ReturnInt(c, 0), nullptr;
  if (!AttachMaskPicture(page, name)) {
    FreePage(page, true);
    return ReturnInt(c, 0), nullptr;
  }
  int32_t x = 0, y = 0, w = page->width, h = page->height;
  if (c.argc >= 5) x = ArgInt(c, 1), y = ArgInt(c, 2), w = ArgInt(c, 3), h = ArgInt(c, 4);
  // A size below 1 would divide by 0 in the animation's frame layout.
  TSprite* s = CreateSprite(page, x, y, std::max(w, 1), std::max(h, 1), dst);
  s->owns_source = 1;
  ReturnInt(c, static_cast<int32_t>(s->handle));
  return s;
}

int sprite_create_file(TBuiltinCall& c) {
  CreateFileSprite(c);
  return kBuiltinDone;
}

int sprite_create_file_transform(TBuiltinCall& c) {
  TSprite* s = CreateFileSprite(c);
  if (!s) return kBuiltinDone;
  s->transformable = 1;
  TPage* page = FindPage(s->source);
  if (!GetMaskPage(page)) AttachMaskPage(page, CreatePage8(page->width, page->height, false), true);
  return kBuiltinDone;
}

constexpr TBuiltinRow kRows[] = {
    {0xc2c3c4f4, "sprite_create_file", TBuiltinKind::kNormal, "s[iiiii*", sprite_create_file},
    {0xcd71fe7a, "sprite_create_file_transform", TBuiltinKind::kNormal, "s[iiiii*",
     sprite_create_file_transform},
};

}  // namespace

const TBuiltinFamily kSpriteFileBuiltins{"sprite files", kRows};

}  // namespace sorvin
