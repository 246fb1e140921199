// BMP files: core or Windows info headers, 8, 24 and 32 bits, bottom-up or top-down rows.
#include <algorithm>
#include <cstring>

#include "graphics/image/image_bytes.h"
#include "graphics/image/image_decoders.h"
#include "graphics/image/image_file.h"
#include "graphics/image/image_names.h"
#include "graphics/pages/image_limits.h"
#include "platform/byte_reader.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {

constexpr size_t kFileHeaderSize = 14;

TDecodedImage g_bmp;

struct BmpLayout {
  int64_t width = 0;
  int64_t height = 0;  // negative: top-down
  int bpp = 0;
  size_t table = 0;  // offset of the colour table in the info block
  size_t entries = 0;
  size_t entry_size = 4;
  size_t pixels = 0;  // offset of the first row in the info block
};

// The info block is everything after the file header. The file's bfSize and bfOffBits are not
// trusted: the real length bounds every read and the rows start right after the colour table.
bool ReadLayout(const uint8_t* info, size_t n, BmpLayout& l) {
  // The fields lie inside the header, which lies inside the block: no read below goes short.
  ByteReader r(info, n);
  uint32_t header = r.U32();
  if (!r.ok() || header < 12 || header > n) return false;
  if (header == 12) {
    l.width = r.U16();
    l.height = r.U16();
    r.Skip(2);  // planes
    l.bpp = r.U16();
    l.entry_size = 3;
    l.entries = l.bpp <= 8 ? size_t{1} << l.bpp : 0;
  } else {
    if (header < 16) return false;
    l.width = r.I32();
    l.height = r.I32();
    r.Skip(2);  // planes
    l.bpp = r.U16();
    r.Skip(16);  // compression, image size, resolution
    uint32_t used = header >= 36 ? r.U32() : 0;
    if (used > 256) return false;
    if (used != 0) {
      l.entries = used;
    } else {
      l.entries = l.bpp <= 8 ? size_t{1} << l.bpp : 0;
    }
  }
  if (l.bpp != 8 && l.bpp != 24 && l.bpp != 32) return false;
  l.table = header;
  l.pixels = header + l.entries * l.entry_size;
  if (l.pixels > n) return false;
  int64_t rows = l.height < 0 ? -l.height : l.height;
  if (!ImageSizeAllowed(l.width, rows, l.bpp == 8 ? 1 : 3)) return false;
  int64_t row_bytes = PageStride(l.width, l.bpp / 8);
  return static_cast<int64_t>(n - l.pixels) >= row_bytes * rows;
}

}  // namespace

bool DecodeBmpBytes(std::string_view bytes, TDecodedImage& out) {
  out.ClearPages();
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytes.size() < kFileHeaderSize || data[0] != 'B' || data[1] != 'M') return false;
  const uint8_t* info = data + kFileHeaderSize;
  BmpLayout l;
  if (!ReadLayout(info, bytes.size() - kFileHeaderSize, l)) return false;
  const int32_t w = static_cast<int32_t>(l.width);
  const int32_t h = static_cast<int32_t>(l.height < 0 ? -l.height : l.height);
  const size_t row_bytes = static_cast<size_t>(PageStride(w, l.bpp / 8));
  auto file_row = [&](int32_t y) {
    int32_t r = l.height < 0 ? y : h - 1 - y;
    return info + l.pixels + static_cast<size_t>(r) * row_bytes;
  };

  if (l.bpp == 8) {
    TPage* p = CreatePage8Raw(w, h, true);
    if (!p) return false;
    std::memset(p->palette, 0, sizeof(TRgbQuad) * 256);
    for (size_t i = 0; i < std::min<size_t>(l.entries, 256); ++i) {
      const uint8_t* e = info + l.table + i * l.entry_size;
      p->palette[i] = TRgbQuad{e[0], e[1], e[2], 0};
    }
    for (int32_t y = 0; y < h; ++y) std::memcpy(p->Row(y), file_row(y), static_cast<size_t>(w));
    out.plane8 = p->handle;
    return true;
  }

  TPage* colour = CreatePage24Raw(w, h, true);
  if (!colour) return false;
  out.colour = colour->handle;
  if (l.bpp == 24) {
    for (int32_t y = 0; y < h; ++y) std::memcpy(colour->Row(y), file_row(y), static_cast<size_t>(w) * 3);
    return true;
  }
  TPage* mask = CreatePage8Raw(w, h, true);
  if (!mask) return true;
  uint8_t any_alpha = 0;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* from = file_row(y);
    uint8_t* to = colour->Row(y);
    uint8_t* m = mask->Row(y);
    for (int32_t x = 0; x < w; ++x, from += 4, to += 3) {
      to[0] = from[0], to[1] = from[1], to[2] = from[2];
      m[x] = static_cast<uint8_t>(255 - from[3]);
      any_alpha |= from[3];
    }
  }
  // Many writers leave the fourth byte 0: such a file has no mask plane at all.
  if (any_alpha)
    out.plane8 = mask->handle;
  else
    FreePage(mask, true);
  return true;
}

TPage* DecodeBmp(std::string_view name) {
  g_bmp.name = std::string(name);
  g_bmp.ClearPages();
  std::string bytes;
  if (ReadImageFile(name, bytes)) DecodeBmpBytes(bytes, g_bmp);
  TPage* colour = g_bmp.Colour();
  return colour ? colour : g_bmp.Plane8();
}

namespace {

// The page a request stands for: the mask plane of a picture that has a colour page, or the
// picture itself (its colour page, else its 8-bit page).
TPage* BmpPageFor(std::string_view name) {
  TImageRequest r = ParseImageRequest(name);
  if (!ImageFileExists(r.file)) return nullptr;
  if (sjis::CompareIgnoreCase(r.file, g_bmp.name) != 0) DecodeBmp(r.file);
  TPage* colour = g_bmp.Colour();
  if (r.mask) return colour ? g_bmp.Plane8() : nullptr;
  return colour ? colour : g_bmp.Plane8();
}

}  // namespace

constexpr TRequestQueries kBmpQueries{BmpPageFor};

int BmpExists(std::string_view name) { return kBmpQueries.Exists(name); }
int32_t GetBmpWidth(std::string_view name) { return kBmpQueries.Width(name); }
int32_t GetBmpHeight(std::string_view name) { return kBmpQueries.Height(name); }
TPage* LoadBmp(std::string_view name) { return kBmpQueries.LoadCopy(name); }

int IsBmp24Bit(std::string_view name) {
  TPage* p = BmpPageFor(name);
  return p && !p->is8 ? 1 : 0;
}

void ResetBmpDecoderForTesting() { g_bmp = TDecodedImage{}; }

}  // namespace sorvin
