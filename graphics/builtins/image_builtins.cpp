// Built-ins that load image files into pages or ask for their sizes.
#include <string>

#include "graphics/blit/blitters.h"
#include "graphics/builtins/builtin_families.h"
#include "graphics/builtins/page_builtins.h"
#include "graphics/image/image_cache.h"
#include "graphics/image/image_decoders.h"
#include "graphics/image/image_names.h"
#include "graphics/pages/dirty_sink.h"
#include "graphics/pages/page_clip.h"
#include "graphics/pages/page_store.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/exec/run_mode.h"

namespace sorvin {
namespace {

constexpr size_t kMaxName = 259;

// Cuts each file name to the limit before it is resolved or put in a message.
std::string ArgName(const TBuiltinCall& c, int k) { return sjis::Cut(ArgString(c, k), kMaxName); }

// The page a file gives, with the missing-file message and a 1 x 1 stand-in.
TPage* CreateFromFile(const std::string& name, const char* missing, bool* loaded) {
  std::string file;
  *loaded = false;
  if (ResolveImageName(name, file) != 0) {
    ReportScriptError(Jp(missing), name.c_str());
    // The script still gets a real page, 8-bit if the name is that of a mask and 24-bit otherwise.
    // *loaded stays false so that the caller can tell it from a picture.
    return IsMaskName(SplitImageName(name).base) ? CreatePage8(1, 1, false) : CreatePage24(1, 1, false);
  }
  *loaded = true;
  // *loaded says only that the name was resolved; the page can still be null, so callers test
  // both.
  return LoadImageCopy(file);
}

// A page from the cache lookup answers first. Only without one is the file asked, by the reader
// its extension selects whatever its case, with the general header reader for the rest.
int32_t ImageSize(const std::string& file, bool want_x) {
  const TImageNameParts parts = SplitImageName(file);
  if (TPage* p = LoadCachedPageForSize(parts.base)) return want_x ? p->width : p->height;
  if (sjis::CompareIgnoreCase(parts.ext, ".png") == 0) return want_x ? GetPngWidth(file) : GetPngHeight(file);
  if (sjis::CompareIgnoreCase(parts.ext, ".bmp") == 0) return want_x ? GetBmpWidth(file) : GetBmpHeight(file);
  return want_x ? GetImageHeaderWidth(file) : GetImageHeaderHeight(file);
}

int PicLen(TBuiltinCall& c, bool want_x) {
  std::string name = ArgName(c, 0), file;
  while (ResolveImageName(name, file) != 0) {
    if (GetRunMode() == kRunProduct) return ReturnInt(c, 1);
    ReportScriptError(Jp("pic_len_x : ファイル[%s]が存在しません"), name.c_str());
  }
  return ReturnInt(c, ImageSize(file, want_x));
}

// Returns the new page's handle, or 0 when no page could be made.
int page_create_file(TBuiltinCall& c) {
  bool loaded;
  TPage* p = CreateFromFile(ArgName(c, 0), "page_create_file : ファイル[%s]が存在しません", &loaded);
  return ReturnInt(c, p ? static_cast<int32_t>(p->handle) : 0);
}

int page_create_file_withalfa(TBuiltinCall& c) {
  std::string name = ArgName(c, 0);
  bool loaded;
  TPage* p = CreateFromFile(name, "page_create_file : ファイル[%s]が存在しません", &loaded);
  std::string mask_file;
  if (p && loaded && ResolveImageName(MaskImageName(name), mask_file) == 0) {
    TPage* m = LoadImageCopy(mask_file);
    // When the attachment is refused, the mask still belongs to this function and must be freed
    // here.
    if (!AttachMaskPage(p, m, true)) FreePage(m, true);  // only an 8-bit mask of the same size
  }
  return ReturnInt(c, p ? static_cast<int32_t>(p->handle) : 0);
}

int pic_len_x(TBuiltinCall& c) { return PicLen(c, true); }
int pic_len_y(TBuiltinCall& c) { return PicLen(c, false); }

int pic_set_key(TBuiltinCall& c) {
  SetImageKey(ArgString(c, 0));
  return ReturnInt(c, 0);
}

// Gives 1 or 0 and never reports a missing file, so scripts can test a name before loading it.
int pic_exists(TBuiltinCall& c) {
  std::string file;
  return ReturnInt(c, ResolveImageName(ArgName(c, 0), file) == 0 ? 1 : 0);
}

// Draws an image file onto an existing page at an optional position, 0, 0 by default.
int pic_unpack(TBuiltinCall& c) {
  TPage* page = ArgPage(c, 0);
  if (!page) return PageError("pic_unpack : ページが存在しません"), ReturnInt(c, 0);
  std::string name = ArgName(c, 1), file;
  if (ResolveImageName(name, file) != 0) {
    ReportScriptError(Jp("pic_unpack : ファイル[%s]が存在しません"), name.c_str());
    return ReturnInt(c, 0);
  }
  // Checked before the image is loaded, so this return has nothing to free. An 8-bit page takes
  // only images that are not 24-bit.
  if (page->is8 && IsImage24Bit(file)) {
    ReportScriptError(Jp("pic_unpack : ファイル[%s]を8bitページに転送しています"), name.c_str());
    return ReturnInt(c, 0);
  }
  TImageWithMask image = LoadImageWithMask(file, !page->is8);
  if (TPage* img = image.picture) {
    TPageRect s{0, 0, img->width, img->height};
    TPageRect d{ArgIntOr(c, 2, 0), ArgIntOr(c, 3, 0), 0, 0};
    if (ClipCopyRects(img, &s, page, &d) == 0) {
      // The masked blend is tried first; when it returns false, the picture is copied whole
      // instead. Either way the same clipped rectangle is marked dirty.
      if (!MaskedBlendCopyThrough(img, image.mask, s, page, d, 0)) CopyPageRect(img, s, page, d);
      MarkDirtyRect(page, d);
    }
  }
  // Outside the test above, so the image and mask are released even if there was no picture or the
  // clip left nothing.
  FreeImageWithMask(image);
  return ReturnInt(c, 0);
}

constexpr TBuiltinRow kRows[] = {
    {0xdad96289, "page_create_file", TBuiltinKind::kNormal, "s", page_create_file},
    {0x57efa275, "page_create_file_withalfa", TBuiltinKind::kNormal, "s", page_create_file_withalfa},
    {0x539b07bc, "pic_len_x", TBuiltinKind::kNormal, "s", pic_len_x},
    {0xce94e6ca, "pic_len_y", TBuiltinKind::kNormal, "s", pic_len_y},
    {0x7a7b6ed4, "pic_set_key", TBuiltinKind::kNormal, "s", pic_set_key},
    {0x5eb974f7, "pic_unpack", TBuiltinKind::kNormal, "is[ii", pic_unpack},
    {0xd3c06820, "pic_exists", TBuiltinKind::kNormal, "s", pic_exists},
};

}  // namespace

const TBuiltinFamily kImageBuiltins{"image", kRows};

}  // namespace sorvin
