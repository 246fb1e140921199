/*
 * Keeps filtered glyphs in one growing byte block, with a width table and an offset table indexed
 * by character, and converts the whole to and from its file image. Store appends rows and points
 * the tables at them; CachedWidth and Fetch look them up. Parse checks each table entry against
 * the data before accepting it, because Fetch copies without further bounds checks. A parsed cache
 * counts as unchanged until something is stored in it.
 */
#include "graphics/text/glyph_cache.h"

#include <cstdio>
#include <cstring>

#include "platform/sjis.h"

namespace sorvin {
namespace {

constexpr size_t kIndexCount = 65536;
// The face field takes 260 bytes and W and H take 4 each, so the widths begin at 268.
constexpr size_t kWidthsAt = 268;
constexpr size_t kOffsetsAt = kWidthsAt + kIndexCount;
constexpr size_t kCapacityAt = kOffsetsAt + 4 * kIndexCount;
constexpr size_t kUsedAt = kCapacityAt + 4;
// The 8 bytes are the used count and 4 more that Serialize leaves zero.
static_assert(kUsedAt + 8 == kGlyphCacheHeaderBytes);

// Assembled byte by byte, so neither the host's byte order nor the alignment of the data matters.
uint32_t ReadLe32(std::string_view s, size_t at) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data() + at);
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void WriteLe32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

// The face is cut to 259 bytes so that a NUL always fits behind it in the file. The data starts
// with 4 filler bytes, so no glyph has offset 0 and that value can mean "not cached".
TGlyphCache::TGlyphCache(std::string_view face, int32_t w, int32_t h)
    : face_(face.substr(0, kGlyphCacheFaceBytes - 1)),
      w_(w),
      h_(h),
      widths_(kIndexCount, 0),
      offsets_(kIndexCount, 0),
      data_(4, 0) {
  data_.reserve(capacity_);
}

int32_t TGlyphCache::CachedWidth(uint32_t code) const {
  if (code >= kIndexCount || offsets_[code] == 0) return 0;
  return widths_[code];
}

// Storing a code again appends new rows and repoints the tables; the old rows stay in the data and
// still count towards used. A glyph of width 11 with 20 rows takes 220 bytes, so the first one
// lands at offset 4 and leaves used at 224.
bool TGlyphCache::Store(uint32_t code, int32_t w, const uint8_t* rows, int32_t stride) {
  if (code >= kIndexCount || w < 1 || w > kGlyphCacheMaxWidth || Rows() < 1) return false;
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(Rows());
  if (data_.size() + bytes > kGlyphCacheMaxData) return false;
  // Grow in the file's steps until the glyph fits, however big it is.
  while (data_.size() + bytes + 16 >= capacity_) capacity_ += kGlyphCacheGrowth;
  data_.reserve(capacity_);
  widths_[code] = static_cast<uint8_t>(w);
  offsets_[code] = static_cast<uint32_t>(data_.size());
  for (int32_t r = 0; r < Rows(); ++r) {
    const uint8_t* row = rows + static_cast<ptrdiff_t>(r) * stride;
    data_.insert(data_.end(), row, row + w);
  }
  changed_ = true;
  return true;
}

// The rows lie packed w bytes apart in the data, while the output advances by the caller's stride.
// The output must have room for Rows() such rows.
bool TGlyphCache::Fetch(uint32_t code, uint8_t* out, int32_t stride) const {
  const int32_t w = CachedWidth(code);
  if (w == 0) return false;
  const uint8_t* src = data_.data() + offsets_[code];
  for (int32_t r = 0; r < Rows(); ++r) std::memcpy(out + static_cast<ptrdiff_t>(r) * stride, src + r * w, w);
  return true;
}

std::string TGlyphCache::Serialize() const {
  std::string out(kGlyphCacheHeaderBytes, '\0');
  std::memcpy(out.data(), face_.data(), face_.size());
  WriteLe32(out, 260, static_cast<uint32_t>(w_));
  WriteLe32(out, 264, static_cast<uint32_t>(h_));
  std::memcpy(out.data() + kWidthsAt, widths_.data(), kIndexCount);
  for (size_t i = 0; i < kIndexCount; ++i) WriteLe32(out, kOffsetsAt + 4 * i, offsets_[i]);
  WriteLe32(out, kCapacityAt, capacity_);
  WriteLe32(out, kUsedAt, used());
  out.append(reinterpret_cast<const char*>(data_.data()), data_.size());
  return out;
}

std::optional<TGlyphCache> TGlyphCache::Parse(std::string_view file, std::string_view face, int32_t w,
                                              int32_t h) {
  // Below 4, h / 4 would give glyphs of no rows. The size check also keeps the fixed header reads
  // and the subtraction below in range.
  if (file.size() < kGlyphCacheHeaderBytes || h < 4) return std::nullopt;
  std::string_view stored = file.substr(0, kGlyphCacheFaceBytes);
  stored = stored.substr(0, stored.find('\0'));
  // A stored name that fills all 260 bytes has no NUL and is rejected.
  if (stored.size() == kGlyphCacheFaceBytes || stored != face.substr(0, kGlyphCacheFaceBytes - 1))
    return std::nullopt;
  if (static_cast<int32_t>(ReadLe32(file, 260)) != w || static_cast<int32_t>(ReadLe32(file, 264)) != h) {
    return std::nullopt;
  }
  const uint32_t used = ReadLe32(file, kUsedAt);
  if (used < 4 || used > kGlyphCacheMaxData || used != file.size() - kGlyphCacheHeaderBytes)
    return std::nullopt;
  TGlyphCache cache(face, w, h);
  const uint64_t rows = static_cast<uint64_t>(h / 4);
  for (size_t i = 0; i < kIndexCount; ++i) {
    const uint32_t off = ReadLe32(file, kOffsetsAt + 4 * i);
    const uint8_t width = static_cast<uint8_t>(file[kWidthsAt + i]);
    if (off == 0) continue;
    // The sum is taken in 64 bits, since an offset near the 32-bit limit would otherwise wrap and
    // pass.
    if (off < 4 || width == 0 || uint64_t{off} + uint64_t{width} * rows > used) return std::nullopt;
    cache.offsets_[i] = off;
    cache.widths_[i] = width;
  }
  const auto* data = reinterpret_cast<const uint8_t*>(file.data() + kGlyphCacheHeaderBytes);
  cache.data_.assign(data, data + used);
  // Capacity is worked out afresh from used; the value in the file is not read.
  cache.capacity_ = used + kGlyphCacheGrowth;
  cache.data_.reserve(cache.capacity_);
  return cache;
}

std::string GlyphCacheFileName(std::string_view face, int32_t w, int32_t h, bool smart) {
  if (face.empty()) return {};
  // Steps by character, so a trail byte equal to a backslash inside a two-byte character does not
  // count as a separator.
  for (size_t i = 0; i < face.size(); i += sjis::CharLength(face, i)) {
    const auto b = static_cast<uint8_t>(face[i]);
    if (sjis::CharLength(face, i) == 1 && (b < 0x20 || b == 0x7F || b == '\\' || b == '/' || b == ':'))
      return {};
  }
  if (sjis::Find(face, "..") != sjis::npos) return {};
  char size_part[32];
  // W = 40 and H = 80 give "_040x080.fcd"; larger numbers simply take more digits.
  std::snprintf(size_part, sizeof size_part, "_%03dx%03d.fcd", w, h);
  return std::string(smart ? "savedata\\fca_" : "savedata\\fc_") + std::string(face) + size_part;
}

}  // namespace sorvin
