// PNG files through libpng: 8-bit grey, grey+alpha, RGB, RGBA and palette, plain or Adam7,
// with tRNS or an alpha channel giving a mask plane.
#include <memory>
#include <vector>

#include "graphics/image/image_bytes.h"
#include "graphics/image/image_decoders.h"
#include "graphics/image/image_file.h"
#include "graphics/image/image_names.h"
#include "graphics/image/png_rows.h"
#include "graphics/pages/image_limits.h"
#include "host/message_box.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

// The last file decoded, colour and mask together. The flag below tells whether `name` is valid,
// and it is set for failed files too.
TDecodedImage g_png;
bool g_png_named = false;

// Destroys libpng's structures on every way out of the read.
struct PngStructs {
  // Held outside ReadPng, so the destructor runs after a throw from any of its steps.
  TPngJob job;
  ~PngStructs() {
    if (job.png) png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
  }
};

// libpng's own messages would go to standard error; the engine shows one box instead.
void PngErrorQuietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarningQuietly(png_structp, png_const_charp) {}

void ShowPngError() {
  const char* text = Jp("PNG エラー");
  ShowCaptionedError(text, text);
}

// The png_rows functions set their own libpng jump target and report an error as false; only then
// is an exception thrown here. This way no longjmp crosses a frame of this function, whose locals
// have destructors. Pages are created only after the format and size checks pass.
void ReadPng(std::string_view bytes, TDecodedImage& out, PngStructs& s) {
  TPngJob& job = s.job;
  job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorQuietly, PngWarningQuietly);
  if (!job.png) throw TPngResult::kNoReadStruct;
  job.info = png_create_info_struct(job.png);
  if (!job.info) throw TPngResult::kNoInfoStruct;
  job.data = reinterpret_cast<const uint8_t*>(bytes.data());
  job.size = bytes.size();
  if (!ReadPngHeader(&job)) throw TPngResult::kLibpngError;
  if (job.depth != 8) throw TPngResult::kBitDepth;
  auto f = std::make_unique<TPngPixelFormat>();
  bool alpha = false;
  // The mask drops the alpha bit, so grey+alpha (4) lands on grey (0) and RGBA (6) on RGB (2); the
  // alpha bit is then tested separately.
  switch (job.colour_type & 3) {
    case PNG_COLOR_TYPE_GRAY:
      alpha = job.colour_type & PNG_COLOR_MASK_ALPHA;
      f->bits = alpha ? 16 : 8;
      break;
    case PNG_COLOR_TYPE_RGB:
      alpha = job.colour_type & PNG_COLOR_MASK_ALPHA;
      f->bits = alpha ? 32 : 24;
      f->colour = true;
      break;
    case PNG_COLOR_TYPE_PALETTE:
      f->bits = 8;
      f->colour = true;
      break;
    default:
      throw TPngResult::kColourType;
  }
  if (job.interlace != PNG_INTERLACE_NONE && job.interlace != PNG_INTERLACE_ADAM7)
    throw TPngResult::kInterlace;
  if (!ImageSizeAllowed(job.width, job.height, 3)) throw TPngResult::kLibpngError;
  // Must come before the pages, since has_trns helps decide whether a mask page is made, and
  // before the rows, since it also finishes libpng's set-up for reading them.
  if (!ReadPngTransparency(&job, f.get())) throw TPngResult::kLibpngError;

  // Every pixel is written (Adam7's passes cover the picture), and a failed read frees the pages.
  TPage* colour = CreatePage24Raw(job.width, job.height, true);
  if (!colour) throw TPngResult::kLibpngError;
  // Stored at once, so that ClearPages in DecodePngBytes can free the page if a later step throws.
  out.colour = colour->handle;
  TPage* mask = nullptr;
  if (f->has_trns || alpha) {
    mask = CreatePage8Raw(job.width, job.height, true);
    if (!mask) throw TPngResult::kLibpngError;
    out.plane8 = mask->handle;
  }
  // Sized for a full-width row, which also holds the narrower Adam7 rows: 100 RGBA pixels take 400
  // bytes plus 8 spare.
  std::vector<uint8_t> row(static_cast<size_t>(job.width) * (f->bits / 8) + 8);
  if (!ReadPngRows(&job, f.get(), colour, mask, row.data())) throw TPngResult::kLibpngError;
}

// "a.png" and "a_.png" both decode "a.png", so asking for the picture and then its mask costs one
// decode. The result of DecodePng is not needed, because a failure leaves the pages cleared.
TPage* PngPageFor(std::string_view name) {
  TImageRequest r = ParseImageRequest(name);
  if (!ImageFileExists(r.file)) return nullptr;  // a query is no reason for an error box
  DecodePng(r.file);
  return r.mask ? g_png.Plane8() : g_png.Colour();
}

}  // namespace

TPngResult DecodePngBytes(std::string_view bytes, TDecodedImage& out) {
  out.ClearPages();
  PngStructs structs;
  try {
    ReadPng(bytes, out, structs);
  } catch (TPngResult r) {
    out.ClearPages();
    return r;
  }
  return TPngResult::kDone;
}

// The name is recorded before the read, so repeating a failed name straight away returns 0 without
// another read or box. Callers must therefore look at the pages, not only at this result.
int DecodePng(std::string_view name) {
  std::string upper = sjis::ToUpper(name);
  if (g_png_named && sjis::CompareIgnoreCase(upper, g_png.name) == 0) return 0;
  g_png_named = true;
  g_png.name = upper;
  g_png.ClearPages();
  std::string bytes;
  TPngResult r = ReadImageFile(name, bytes) ? DecodePngBytes(bytes, g_png) : TPngResult::kNotOpened;
  if (r == TPngResult::kDone) return 0;
  ShowPngError();
  return -1;
}

// The four functions below share PngPageFor, so a size query leaves the decoded pages ready for
// the load after it.
constexpr TRequestQueries kPngQueries{PngPageFor};

int PngExists(std::string_view name) { return kPngQueries.Exists(name); }
int32_t GetPngWidth(std::string_view name) { return kPngQueries.Width(name); }
int32_t GetPngHeight(std::string_view name) { return kPngQueries.Height(name); }
TPage* LoadPng(std::string_view name) { return kPngQueries.LoadCopy(name); }

// Name and flag go back together, so the next request decodes afresh.
void ResetPngDecoderForTesting() {
  g_png = TDecodedImage{};
  g_png_named = false;
}

}  // namespace sorvin
