// The glyph cache: filtered glyph rows of one face and size keyed by CP932 character index, and
// its file (little-endian, a 327960-byte header of face, W, H, widths and offsets, then the data).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvin {

constexpr size_t kGlyphCacheHeaderBytes = 327960;
constexpr size_t kGlyphCacheFaceBytes = 260;
constexpr uint32_t kGlyphCacheGrowth = 0x80000;
// No file of a sane cache comes near this; a bigger `used` marks the file as foreign.
constexpr uint32_t kGlyphCacheMaxData = 64u << 20;
constexpr int32_t kGlyphCacheMaxWidth = 255;  // the width is kept in one byte

class TGlyphCache {
 public:
  // An empty cache: no glyphs, used = 4.
  TGlyphCache(std::string_view face, int32_t w, int32_t h);

  const std::string& face() const { return face_; }
  int32_t W() const { return w_; }
  int32_t H() const { return h_; }
  int32_t Rows() const { return h_ / 4; }
  bool changed() const { return changed_; }
  uint32_t used() const { return static_cast<uint32_t>(data_.size()); }
  uint32_t capacity() const { return capacity_; }

  // Width of a cached glyph; 0 when the character is not cached.
  int32_t CachedWidth(uint32_t code) const;
  // Appends Rows() rows of w bytes read with the stride; false (nothing stored) for a width
  // outside 1..255 or a code outside the index range.
  bool Store(uint32_t code, int32_t w, const uint8_t* rows, int32_t stride);
  // Copies the glyph's rows out; false when it is not cached.
  bool Fetch(uint32_t code, uint8_t* out, int32_t stride) const;

  // The whole file image.
  std::string Serialize() const;
  // The cache a file holds when it is whole and made for exactly this face, W and H: every
  // glyph inside the data, the data exactly as long as `used`. Anything else gives nullopt.
  static std::optional<TGlyphCache> Parse(std::string_view file, std::string_view face, int32_t w, int32_t h);

 private:
  std::string face_;
  int32_t w_, h_;
  std::vector<uint8_t> widths_;
  std::vector<uint32_t> offsets_;
  std::vector<uint8_t> data_;
  uint32_t capacity_ = kGlyphCacheGrowth;
  bool changed_ = false;
};

// "savedata\fc_<face>_<WWW>x<HHH>.fcd" ("fca_" when `smart`), engine path; empty when the face
// cannot be part of a file name (a path separator, "..", a control byte, a drive colon).
std::string GlyphCacheFileName(std::string_view face, int32_t w, int32_t h, bool smart);

}  // namespace sorvin
