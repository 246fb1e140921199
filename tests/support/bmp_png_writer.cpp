/*
 * Produces BMP and PNG files in memory from a spec. The BMP side lays out headers, colour table
 * and rows by hand; the PNG side hands packed rows to libpng, whose write callback appends to a
 * string. A libpng error jumps back into WritePngRows, which returns false, and WritePng then
 * cleans up and returns an empty string.
 */
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "tests/support/image_writers.h"

namespace sorvin::test {
namespace {

// libpng delivers the file in many pieces, so each call must append to the string registered as
// the io pointer.
void AppendToString(png_structp png, png_bytep data, size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
// A null flush callback would make libpng use its default, which treats the io pointer as a FILE*.
void NoFlush(png_structp) {}

// Kept apart from WritePng so that its locals stay trivial across libpng's longjmp.
bool WritePngRows(png_structp png, png_infop info, const PngSpec& s, png_bytepp rows, std::string* out) {
  // Has to precede the calls below: an error in one of them lands here with a nonzero value.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendToString, NoFlush);
  png_set_IHDR(png, info, s.width, s.height, s.bit_depth, s.colour_type,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) {
    // Room for 256 entries, so the spec's palette may hold at most 768 bytes.
    png_color pal[256];
    int n = static_cast<int>(s.palette.size() / 3);
    for (int i = 0; i < n; ++i)
      pal[i] = png_color{s.palette[3 * i], s.palette[3 * i + 1], s.palette[3 * i + 2]};
    png_set_PLTE(png, info, pal, n);
  }
  if (!s.trns_alpha.empty())
    png_set_tRNS(png, info, s.trns_alpha.data(), static_cast<int>(s.trns_alpha.size()), nullptr);
  if (s.trns_colour) {
    png_color_16 c{};
    const std::vector<uint16_t>& v = *s.trns_colour;
    if (v.size() == 1) {
      c.gray = v[0];
    } else {
      c.red = v[0], c.green = v[1], c.blue = v[2];
    }
    png_set_tRNS(png, info, nullptr, 0, &c);
  }
  // Writes the header, palette and transparency chunks, so their setters must have run by now.
  png_write_info(png, info);
  if (s.bit_depth == 16) png_set_swap(png);  // samples are given little-endian
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

}  // namespace

std::string WriteBmp(const BmpSpec& s) {
  // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits take 9 bytes, and (9 + 3) &
  // ~3 gives 12.
  const int64_t row_bytes = ((static_cast<int64_t>(s.width) * s.bpp / 8) + 3) & ~int64_t{3};
  std::string info;
  const uint32_t entries = s.clr_used ? s.clr_used : (s.bpp == 8 ? 256 : 0);
  if (s.core_header) {
    AppendLe32(info, 12);
    AppendLe16(info, static_cast<uint32_t>(s.width));
    AppendLe16(info, static_cast<uint32_t>(s.height));
    AppendLe16(info, 1);
    AppendLe16(info, static_cast<uint32_t>(s.bpp));
  } else {
    AppendLe32(info, 40);
    AppendLe32(info, static_cast<uint32_t>(s.width));
    AppendLe32(info, static_cast<uint32_t>(s.top_down ? -s.height : s.height));
    AppendLe16(info, 1);
    AppendLe16(info, static_cast<uint32_t>(s.bpp));
    AppendLe32(info, 0);
    AppendLe32(info, static_cast<uint32_t>(row_bytes * s.height));
    AppendLe32(info, 2835);
    AppendLe32(info, 2835);
    AppendLe32(info, s.clr_used);
    AppendLe32(info, 0);
  }
  const size_t entry = s.core_header ? 3 : 4;
  for (uint32_t i = 0; i < entries; ++i) {
    // Palette bytes that were not supplied become zero, which keeps the table at its full entry
    // count.
    for (size_t k = 0; k < 3; ++k)
      info.push_back(static_cast<char>(3 * i + k < s.palette.size() ? s.palette[3 * i + k] : 0));
    if (entry == 4) info.push_back(0);
  }
  // Taken before the rows are appended to info, while it holds only header and colour table; 14 is
  // the file header's size.
  const size_t pixel_offset = 14 + info.size();
  const size_t packed_row = static_cast<size_t>(s.width) * s.bpp / 8;
  for (int32_t r = 0; r < s.height; ++r) {
    // Bottom-up files start with the last picture row: with height 3, r = 0 takes y = 2.
    int32_t y = s.top_down ? r : s.height - 1 - r;
    std::string row(static_cast<size_t>(row_bytes), '\0');
    // A row that the supplied pixels do not fully cover stays zero.
    if ((y + 1) * packed_row <= s.pixels.size())
      std::memcpy(row.data(), &s.pixels[y * packed_row], packed_row);
    info += row;
  }
  std::string out = "BM";
  AppendLe32(out, static_cast<uint32_t>(14 + info.size()));
  AppendLe32(out, 0);
  AppendLe32(out, static_cast<uint32_t>(pixel_offset));
  return out + info;
}

std::string WritePng(const PngSpec& s) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  int channels = s.colour_type == 2 ? 3 : s.colour_type == 4 ? 2 : s.colour_type == 6 ? 4 : 1;
  size_t row_bytes = (static_cast<size_t>(s.width) * channels * s.bit_depth + 7) / 8;
  std::vector<uint8_t> samples = s.samples;
  // Pads short samples with zeros. It may reallocate, so the row pointers are taken afterwards.
  samples.resize(row_bytes * s.height);
  std::vector<png_bytep> rows(s.height);
  for (uint32_t y = 0; y < s.height; ++y) rows[y] = samples.data() + y * row_bytes;
  std::string out;
  bool ok = WritePngRows(png, info, s, rows.data(), &out);
  png_destroy_write_struct(&png, &info);
  return ok ? out : std::string();
}

}  // namespace sorvin::test
