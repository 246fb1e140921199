#include "graphics/image/png_rows.h"

#include <csetjmp>
#include <cstring>

#include "graphics/pages/image_limits.h"

#if defined(__SSE2__)
#include <tmmintrin.h>
#endif

namespace sorvin {
namespace {

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* job = static_cast<TPngJob*>(png_get_io_ptr(png));
  if (length > job->size - job->pos) png_error(png, "truncated");
  std::memcpy(out, job->data + job->pos, length);
  job->pos += length;
}

// Adam7 pass tables of the PNG standard.
constexpr int kRow0[7] = {0, 0, 4, 0, 2, 0, 1};
constexpr int kRowStep[7] = {8, 8, 8, 4, 4, 2, 2};
constexpr int kCol0[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr int kColStep[7] = {8, 8, 4, 4, 2, 2, 1};

// One pixel of a known layout, in the file's order (R, G, B), to B, G, R and its mask value (0
// opaque, 255 transparent). Inlined into the row loops: the rows that need converting swap red
// and blue here rather than in a separate libpng pass over the row.
template <int kBits, bool kColour>
inline void ConvertPngPixel(const uint8_t* px, const TPngPixelFormat& f, uint8_t* bgr, uint8_t* mask) {
  if constexpr (kBits == 8 && kColour) {
    const uint8_t* e = f.palette[px[0]];
    bgr[0] = e[0], bgr[1] = e[1], bgr[2] = e[2];
    *mask = f.has_trns && px[0] < f.num_trans ? static_cast<uint8_t>(255 - f.alpha[px[0]]) : 0;
  } else if constexpr (kBits == 8) {
    bgr[0] = bgr[1] = bgr[2] = px[0];
    *mask = f.has_trns && px[0] == f.trns_grey ? 255 : 0;
  } else if constexpr (kBits == 16) {
    bgr[0] = bgr[1] = bgr[2] = px[0];
    *mask = static_cast<uint8_t>(255 - px[1]);
  } else if constexpr (kBits == 24) {
    bgr[0] = px[2], bgr[1] = px[1], bgr[2] = px[0];
    *mask = f.has_trns && px[2] == f.trns_b && px[1] == f.trns_g && px[0] == f.trns_r ? 255 : 0;
  } else {
    bgr[0] = px[2], bgr[1] = px[1], bgr[2] = px[0];
    *mask = static_cast<uint8_t>(255 - px[3]);
  }
}

// Pixels x0, x0 + step, ... of row y from the file's row; a picture without a mask page writes
// its mask values nowhere.
template <int kBits, bool kColour>
void ConvertRowAs(const uint8_t* row, const TPngPixelFormat& f, TPage* colour, TPage* mask, int y, int x0,
                  int step) {
  uint8_t* to = colour->Row(y);
  uint8_t* m = mask ? mask->Row(y) : nullptr;
  uint8_t unused = 0;
  const int w = colour->width;
  if (m) {
    for (int x = x0; x < w; x += step, row += kBits / 8)
      ConvertPngPixel<kBits, kColour>(row, f, to + 3 * x, m + x);
  } else {
    for (int x = x0; x < w; x += step, row += kBits / 8)
      ConvertPngPixel<kBits, kColour>(row, f, to + 3 * x, &unused);
  }
}

// A plain RGB picture without tRNS is a page row once red and blue are swapped.
bool ReadsRowsDirectly(const TPngJob& job, const TPngPixelFormat& f) {
  return job.interlace == PNG_INTERLACE_NONE && f.bits == 24 && !f.has_trns;
}

#if defined(__SSE2__)
// Five pixels a step, red and blue swapped by one byte shuffle while the row is copied into the
// page (libpng's own swap is a separate byte loop over the row); the sixteenth byte of a step is
// the next step's first and is written again by it.
__attribute__((target("ssse3"))) int SwapRedBlueSteps(const uint8_t* rgb, uint8_t* bgr, int w) {
  const __m128i swap = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  int x = 0;
  for (; 3 * (x + 5) + 1 <= 3 * w; x += 5) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 3 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bgr + 3 * x), _mm_shuffle_epi8(v, swap));
  }
  return x;
}
#endif

void ConvertRgbRow(const uint8_t* rgb, uint8_t* bgr, int w) {
  int x = 0;
#if defined(__SSE2__)
  static const bool kByteShuffles = __builtin_cpu_supports("ssse3");
  if (kByteShuffles) x = SwapRedBlueSteps(rgb, bgr, w);
#endif
  for (; x < w; ++x)
    bgr[3 * x] = rgb[3 * x + 2], bgr[3 * x + 1] = rgb[3 * x + 1], bgr[3 * x + 2] = rgb[3 * x];
}

// A whole RGBA row four pixels at a time: the byte-at-a-time loop is most of our share of an
// RGBA decode. Each pixel word R | G << 8 | B << 16 | A << 24, byte-swapped and shifted, is the
// page's B, G, R (read as little-endian words); the mask byte 255 - A is ~A.
void ConvertRgbaRow(const uint8_t* row, const TPngPixelFormat& f, uint8_t* bgr, uint8_t* mask, int w) {
  int x = 0;
  for (; x + 4 <= w; x += 4, row += 16, bgr += 12) {
    uint32_t v[4];
    std::memcpy(v, row, 16);
    uint64_t t[4];
    for (int i = 0; i < 4; ++i) t[i] = __builtin_bswap32(v[i]) >> 8;
    const uint64_t lo = t[0] | t[1] << 24 | t[2] << 48;
    const uint32_t hi = static_cast<uint32_t>(t[2] >> 16 | t[3] << 8);
    std::memcpy(bgr, &lo, 8);
    std::memcpy(bgr + 8, &hi, 4);
    const uint32_t m = ~(v[0] >> 24 | (v[1] >> 24) << 8 | (v[2] >> 24) << 16 | (v[3] >> 24) << 24);
    std::memcpy(mask + x, &m, 4);
  }
  for (; x < w; ++x, row += 4, bgr += 3) ConvertPngPixel<32, true>(row, f, bgr, mask + x);
}

void ConvertRow(const uint8_t* row, const TPngPixelFormat& f, TPage* colour, TPage* mask, int y, int x0,
                int step) {
  if (f.bits == 32 && step == 1 && mask)
    return ConvertRgbaRow(row, f, colour->Row(y), mask->Row(y), colour->width);
  switch (f.bits) {
    case 8:
      return f.colour ? ConvertRowAs<8, true>(row, f, colour, mask, y, x0, step)
                      : ConvertRowAs<8, false>(row, f, colour, mask, y, x0, step);
    case 16:
      return ConvertRowAs<16, false>(row, f, colour, mask, y, x0, step);
    case 24:
      return ConvertRowAs<24, true>(row, f, colour, mask, y, x0, step);
    default:
      return ConvertRowAs<32, true>(row, f, colour, mask, y, x0, step);
  }
}

}  // namespace

bool ReadPngHeader(TPngJob* job) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_set_read_fn(job->png, job, ReadFromMemory);
  png_set_user_limits(job->png, kMaxImageSide, kMaxImageSide);
  // Old game files carry profiles and chunks that 1.6 would otherwise reject.
  png_set_benign_errors(job->png, 1);
#ifdef PNG_SKIP_sRGB_CHECK_PROFILE
  png_set_option(job->png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
#endif
  png_read_info(job->png, job->info);
  png_get_IHDR(job->png, job->info, &job->width, &job->height, &job->depth, &job->colour_type,
               &job->interlace, nullptr, nullptr);
  return true;
}

bool ReadPngTransparency(TPngJob* job, TPngPixelFormat* f) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  if ((job->colour_type & 3) == PNG_COLOR_TYPE_PALETTE) {
    png_colorp plte = nullptr;
    int count = 0;
    if (png_get_PLTE(job->png, job->info, &plte, &count) && plte) {
      for (int i = 0; i < count && i < 256; ++i) {
        f->palette[i][0] = plte[i].blue;
        f->palette[i][1] = plte[i].green;
        f->palette[i][2] = plte[i].red;
      }
    }
  }
  png_bytep trans = nullptr;
  int num_trans = 0;
  png_color_16p colour = nullptr;
  if (png_get_tRNS(job->png, job->info, &trans, &num_trans, &colour)) {
    f->has_trns = true;
    if (trans && num_trans > 0) {
      f->num_trans = num_trans > 256 ? 256 : num_trans;
      std::memcpy(f->alpha, trans, static_cast<size_t>(f->num_trans));
    }
    if (colour) {
      f->trns_b = static_cast<uint8_t>(colour->blue);
      f->trns_g = static_cast<uint8_t>(colour->green);
      f->trns_r = static_cast<uint8_t>(colour->red);
      f->trns_grey = static_cast<uint8_t>(colour->gray);
    }
  }
  png_read_update_info(job->png, job->info);
  return true;
}

bool ReadPngRows(TPngJob* job, const TPngPixelFormat* f, TPage* colour, TPage* mask, uint8_t* row) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  const int w = colour->width;
  const int h = colour->height;
  if (job->interlace == PNG_INTERLACE_NONE) {
    const bool direct = ReadsRowsDirectly(*job, *f);
    for (int y = 0; y < h; ++y) {
      png_read_row(job->png, row, nullptr);
      if (direct) {
        ConvertRgbRow(row, colour->Row(y), w);
        continue;
      }
      ConvertRow(row, *f, colour, mask, y, 0, 1);
    }
    return true;
  }
  // Adam7 without libpng's interlace handling: each pass delivers only its own pixels, and
  // libpng skips the passes that have no rows or no columns in the picture.
  for (int p = 0; p < 7; ++p) {
    if (kCol0[p] >= w || kRow0[p] >= h) continue;
    for (int y = kRow0[p]; y < h; y += kRowStep[p]) {
      png_read_row(job->png, row, nullptr);
      ConvertRow(row, *f, colour, mask, y, kCol0[p], kColStep[p]);
    }
  }
  return true;
}

}  // namespace sorvin
