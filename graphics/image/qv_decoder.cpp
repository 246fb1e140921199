// The engine's ".qvt" and ".qv8" files, the header cache behind their size queries and the
// base name of the last difference image.
#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/image/image_bytes.h"
#include "graphics/image/image_decoders.h"
#include "graphics/image/image_file.h"
#include "graphics/image/qv_lz.h"
#include "graphics/pages/image_limits.h"
#include "host/crc32.h"
#include "platform/byte_reader.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {

constexpr size_t kQvtHeaderSize = 20;
constexpr size_t kQv8HeaderSize = 788;
constexpr size_t kMaxBaseName = 259;

enum class QvKind { kNone, kQvt, kQvtDiff, kQvtScrambled, kQvtScrambledDiff, kQv8 };

QvKind MagicOf(std::string_view bytes) {
  if (bytes.size() < 8) return QvKind::kNone;
  std::string_view m = bytes.substr(0, 8);
  if (m == "QOVATC00") return QvKind::kQvt;
  if (m == "QOVATC01") return QvKind::kQvtDiff;
  if (m == "QOVATS00") return QvKind::kQvtScrambled;
  if (m == "QOVATS01") return QvKind::kQvtScrambledDiff;
  if (m == "QOVA8_00") return QvKind::kQv8;
  return QvKind::kNone;
}

struct HeaderCache {
  std::string name;
  uint32_t width = 0, height = 0;
};
HeaderCache g_header;
std::string g_base_name;

const uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The size fields of a recognised file; false for another magic or a file too short for them.
bool ReadQvSize(std::string_view bytes, uint32_t* w, uint32_t* h) {
  if (MagicOf(bytes) == QvKind::kNone) return false;
  ByteReader r(bytes, 8);
  const uint32_t width = r.U32();
  const uint32_t height = r.U32();
  if (!r.ok()) return false;
  *w = width;
  *h = height;
  return true;
}

// The LZ data as far as the file holds it: a data size past the end is not trusted.
std::string_view DataAt(std::string_view bytes, size_t offset) {
  if (offset >= bytes.size()) return {};
  const uint32_t stated = ByteReader(bytes, 16).U32();
  return bytes.substr(offset, std::min<size_t>(stated, bytes.size() - offset));
}

TPage* DecodeInto(TPage* page, const TQvCodec& codec, std::string_view data) {
  const size_t row_bytes = static_cast<size_t>(page->width) * codec.unit;
  const size_t written =
      DecodeQvLz(codec, Bytes(data), data.size(), page->bits, row_bytes * page->height, page->width);
  // The rows past the decoded bytes are zero where they already stand: a short file for a large
  // picture moves only what it decoded.
  const int64_t rows = static_cast<int64_t>((written + row_bytes - 1) / row_bytes);
  SpreadPackedRows(page->bits, rows, row_bytes, static_cast<size_t>(page->stride));
  return page;
}

int32_t ToInt(uint32_t v) { return static_cast<int32_t>(std::min<uint32_t>(v, INT32_MAX)); }

}  // namespace

TPage* DecodeQvtBytes(std::string_view bytes, std::string* base_name) {
  if (base_name) base_name->clear();
  QvKind kind = MagicOf(bytes);
  if (kind == QvKind::kNone || kind == QvKind::kQv8) return nullptr;
  ByteReader header(bytes, 8);
  const uint32_t w = header.U32();
  const uint32_t h = header.U32();
  const uint32_t stated = header.U32();  // the data size
  if (!header.ok()) return nullptr;
  size_t data_offset = kQvtHeaderSize;
  if (kind == QvKind::kQvtDiff || kind == QvKind::kQvtScrambledDiff) {
    const size_t n = header.U16();
    if (!header.ok()) return nullptr;
    std::string_view name = bytes.substr(kQvtHeaderSize + 2, n);  // n past the end: what is there
    name = name.substr(0, name.find('\0'));
    if (base_name) *base_name = sjis::Cut(name, kMaxBaseName);
    data_offset = kQvtHeaderSize + 2 + n;  // the data always starts after all n bytes
  }
  if (!ImageSizeAllowed(w, h, 3)) return nullptr;
  TPage* page = CreatePage24(w, h, false);
  if (!page) return nullptr;
  std::string_view data = DataAt(bytes, data_offset);
  if (kind == QvKind::kQvt || kind == QvKind::kQvtDiff) return DecodeInto(page, kQvtCodec, data);

  // Scrambled: without a key, or when the check value does not match, the picture stays black.
  if (!ImageScrambleKeySet() || data.size() < 2 || data.size() < stated) return page;
  std::vector<uint8_t> plain(data.begin(), data.end());
  DescrambleImageData(plain.data(), static_cast<int32_t>(plain.size()));
  const size_t n = plain.size();
  if (plain[n - 2] != kQvtCheckValue[0] || plain[n - 1] != kQvtCheckValue[1]) return page;
  std::string_view lz(reinterpret_cast<const char*>(plain.data()), n - 2);
  return DecodeInto(page, kQvtCodec, lz);
}

TPage* DecodeQv8Bytes(std::string_view bytes) {
  if (MagicOf(bytes) != QvKind::kQv8 || bytes.size() < kQv8HeaderSize) return nullptr;
  ByteReader header(bytes, 8);
  const uint32_t w = header.U32();
  const uint32_t h = header.U32();
  if (!ImageSizeAllowed(w, h, 1)) return nullptr;
  TPage* page = CreatePage8(w, h, false);
  if (!page) return nullptr;
  const uint8_t* pal = Bytes(bytes) + 20;
  for (int i = 0; i < 256; ++i) page->palette[i] = TRgbQuad{pal[3 * i], pal[3 * i + 1], pal[3 * i + 2], 0};
  return DecodeInto(page, kQv8Codec, DataAt(bytes, kQv8HeaderSize));
}

TPage* DecodeQvt(std::string_view name) {
  std::string bytes;
  if (!ReadImageFile(name, bytes)) return nullptr;
  uint32_t w, h;
  if (MagicOf(bytes) == QvKind::kQv8 || !ReadQvSize(bytes, &w, &h)) return nullptr;
  StoreImageHeader(name, w, h);
  std::string base;
  TPage* page = DecodeQvtBytes(bytes, &base);
  SetBaseImageName(base);
  return page;
}

TPage* DecodeQv8(std::string_view name) {
  std::string bytes;
  if (!ReadImageFile(name, bytes)) return nullptr;
  uint32_t w, h;
  if (MagicOf(bytes) != QvKind::kQv8 || !ReadQvSize(bytes, &w, &h)) return nullptr;
  StoreImageHeader(name, w, h);
  SetBaseImageName("");
  return DecodeQv8Bytes(bytes);
}

void ReadImageHeader(std::string_view name) {
  if (name == g_header.name) return;
  g_header = HeaderCache{std::string(name)};
  // Only the first 788 bytes count, and only as far as the file goes.
  std::string head;
  ReadImageFileHead(name, kQv8HeaderSize, head);
  if (!ReadQvSize(head, &g_header.width, &g_header.height)) g_header = HeaderCache{};
}

int32_t GetImageHeaderWidth(std::string_view name) {
  ReadImageHeader(name);
  return ToInt(g_header.width);
}

int32_t GetImageHeaderHeight(std::string_view name) {
  ReadImageHeader(name);
  return ToInt(g_header.height);
}

void StoreImageHeader(std::string_view name, uint32_t width, uint32_t height) {
  g_header = HeaderCache{std::string(name), width, height};
}

void SetBaseImageName(std::string_view name) { g_base_name = sjis::Cut(name, kMaxBaseName); }
const std::string& GetBaseImageName() { return g_base_name; }

void SetImageKey(std::string_view key) {
  if (!key.empty()) SetImageScrambleKey(key);
}

void ResetQvDecodersForTesting() {
  g_header = HeaderCache{};
  g_base_name.clear();
}

void ResetImageDecodersForTesting() {
  ForgetImageFilesForTesting();
  ResetBmpDecoderForTesting();
  ResetPngDecoderForTesting();
  ResetQvDecodersForTesting();
}

}  // namespace sorvin
