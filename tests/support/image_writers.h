// Writers of image fixtures: the engine's ".qvt" and ".qv8" formats (a greedy LZ encoder that
// uses every offset and code form), BMP files of the kinds the reader takes, and PNG files
// through libpng. Test tools only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvin::test {

// Little-endian fields appended to a file image.
inline void AppendLe16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void AppendLe32(std::string& s, uint32_t v) {
  AppendLe16(s, v & 0xFFFF);
  AppendLe16(s, v >> 16);
}

// Packed picture: rows of w pixels, top row first, no padding (B, G, R for 24-bit).
using Packed = std::vector<uint8_t>;

// The LZ stream of a packed picture; unit 3 for ".qvt", 1 for ".qv8".
std::string EncodeQvLz(const Packed& packed, int unit, int64_t width);

struct QvtOptions {
  std::optional<std::string> base_name;  // a difference image ("...01" magic)
  std::optional<uint16_t> name_length;   // written in place of the name's length
  bool scrambled = false;                // "QOVATS..": LZ data + check value, scrambled
  std::optional<uint32_t> data_size;     // written in place of the real data size
  std::optional<std::string> lz;         // raw LZ data instead of the encoder's
};
std::string EncodeQvt(uint32_t w, uint32_t h, const Packed& bgr, const QvtOptions& o = {});
// palette: 768 bytes (blue, green, red per entry); empty gives zeros.
std::string EncodeQv8(uint32_t w, uint32_t h, const Packed& indices, const std::vector<uint8_t>& palette = {},
                      const std::optional<std::string>& lz = std::nullopt);

struct BmpSpec {
  int32_t width = 1, height = 1;
  int bpp = 24;                    // 8, 24 or 32 (others written as asked, for the error paths)
  bool top_down = false;           // negative height
  bool core_header = false;        // 12-byte header, 3-byte colour entries
  uint32_t clr_used = 0;           // colour table entries written (0: 2^bpp for 8 bits)
  std::vector<uint8_t> palette{};  // B, G, R per entry
  Packed pixels{};                 // top row first: indices, B G R, or B G R A
};
std::string WriteBmp(const BmpSpec& spec);

struct PngSpec {
  uint32_t width = 1, height = 1;
  int colour_type = 2;  // PNG colour types 0, 2, 3, 4, 6
  int bit_depth = 8;
  bool interlaced = false;
  std::vector<uint8_t> palette;                      // R, G, B per entry (PNG order)
  std::vector<uint8_t> trns_alpha;                   // palette tRNS
  std::optional<std::vector<uint16_t>> trns_colour;  // grey {g} or {r, g, b}
  std::vector<uint8_t> samples;  // rows top first, PNG order (R, G, B[, A] or grey[, A] or index), packed
};
std::string WritePng(const PngSpec& spec);

// Random pixels of few colours, so that the encoder finds matches at many offsets.
Packed LowColourPicture(uint32_t w, uint32_t h, int unit, int colours, uint32_t seed);

}  // namespace sorvin::test
