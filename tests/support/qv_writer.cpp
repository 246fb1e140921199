/*
 * Encodes pictures as ".qvt" and ".qv8" files. The LZ coder walks the picture once, takes the
 * longest match among a fixed set of nearby earlier pixels, and gathers everything else into
 * literal runs. The file writers put magic, dimensions, data size and an optional base name or a
 * palette in front of that stream. LowColourPicture makes repeatable pixels to feed it.
 */
#include <cstring>

#include "host/crc32.h"
#include "tests/support/image_writers.h"

namespace sorvin::test {
namespace {

struct Offset {
  int dx, dy;
};

// Built from the formats' row rules rather than copied from the decoder, so a slip in either
// table shows up as a round-trip failure.
std::vector<Offset> OffsetTable(int unit) {
  std::vector<Offset> t;
  // The order matters, because the stream stores a table index. Unit 3 gives 6 + 21 + 5 = 32
  // offsets, which fit 5 bits; unit 1 gives 4 + 7 + 5 = 16, which fit 4 bits.
  const int same_row = unit == 3 ? 6 : 4;
  for (int dx = -1; dx >= -same_row; --dx) t.push_back({dx, 0});
  const int wide_rows = unit == 3 ? 3 : 1;
  for (int dy = -1; dy >= -wide_rows; --dy)
    for (int dx = 3; dx >= -3; --dx) t.push_back({dx, dy});
  for (int dx = 2; dx >= -2; --dx) t.push_back({dx, -(wide_rows + 1)});
  return t;
}

}  // namespace

std::string EncodeQvLz(const Packed& p, int unit, int64_t width) {
  const std::vector<Offset> table = OffsetTable(unit);
  const size_t units = p.size() / unit;
  // The limits follow from the length fields below: the extended forms add a 16-bit value to 4, 10
  // or 128, so the maxima are 65539, 65545 and 65663.
  const size_t min_copy = unit == 3 ? 1 : 3;
  const size_t max_copy = unit == 3 ? 65539 : 65545;
  const size_t max_literal = 65663;
  std::string out;
  if (units == 0) return out;
  // The first unit has nothing before it to copy from, so it is stored raw, without a code byte.
  out.append(reinterpret_cast<const char*>(p.data()), unit);
  size_t pos = 1;
  std::vector<uint8_t> literal;
  auto flush = [&] {
    size_t n = literal.size() / unit;
    if (n == 0) return;
    // Lengths 1-127 become 0-126, which leaves 0x7F to announce a 16-bit length; 128 units are
    // written as 7F 00 00.
    if (n < 128) {
      out.push_back(static_cast<char>(n - 1));
    } else {
      out.push_back(0x7F);
      AppendLe16(out, static_cast<uint32_t>(n - 128));
    }
    out.append(reinterpret_cast<const char*>(literal.data()), literal.size());
    literal.clear();
  };
  while (pos < units) {
    size_t best = 0, best_index = 0;
    for (size_t i = 0; i < table.size(); ++i) {
      int64_t src = static_cast<int64_t>(pos) + table[i].dx + table[i].dy * width;
      // Near the top, or in a very narrow picture, an offset can point before the start or at
      // pixels not yet written.
      if (src < 0 || src >= static_cast<int64_t>(pos)) continue;
      size_t n = 0;
      // The source may run past pos into the units being matched, so one earlier pixel can cover a
      // long run of its colour.
      while (pos + n < units && n < max_copy &&
             std::memcmp(&p[(src + n) * unit], &p[(pos + n) * unit], unit) == 0)
        ++n;
      // On equal lengths the earlier table entry wins.
      if (n > best) best = n, best_index = i;
    }
    if (best >= min_copy) {
      // Pending literals come before this copy in the picture, so they must be written first.
      flush();
      if (unit == 3) {
        // At index 0, a copy of 2 units is the byte 81; a copy of 10 is 83 06 00.
        if (best <= 3) {
          out.push_back(static_cast<char>(0x80 | best_index << 2 | (best - 1)));
        } else {
          out.push_back(static_cast<char>(0x80 | best_index << 2 | 3));
          AppendLe16(out, static_cast<uint32_t>(best - 4));
        }
      } else if (best <= 9) {
        // Lengths 3-9 are stored as 0-6, and 7 announces the 16-bit form.
        out.push_back(static_cast<char>(0x80 | best_index << 3 | (best - 3)));
      } else {
        out.push_back(static_cast<char>(0x80 | best_index << 3 | 7));
        AppendLe16(out, static_cast<uint32_t>(best - 10));
      }
      pos += best;
      continue;
    }
    literal.insert(literal.end(), p.begin() + pos * unit, p.begin() + (pos + 1) * unit);
    if (literal.size() / unit == max_literal) flush();
    ++pos;
  }
  flush();
  return out;
}

std::string EncodeQvt(uint32_t w, uint32_t h, const Packed& bgr, const QvtOptions& o) {
  std::string data = o.lz ? *o.lz : EncodeQvLz(bgr, 3, w);
  if (o.scrambled) {
    // The check value is added before scrambling, so it is scrambled with the data and counted in
    // the data size.
    data.push_back(0x5A);
    data.push_back(static_cast<char>(0xC3));
    DescrambleImageData(reinterpret_cast<uint8_t*>(data.data()), static_cast<int32_t>(data.size()));
  }
  std::string out =
      o.scrambled ? (o.base_name ? "QOVATS01" : "QOVATS00") : (o.base_name ? "QOVATC01" : "QOVATC00");
  AppendLe32(out, w);
  AppendLe32(out, h);
  AppendLe32(out, o.data_size ? *o.data_size : static_cast<uint32_t>(data.size()));
  if (o.base_name) {
    AppendLe16(out, o.name_length ? *o.name_length : static_cast<uint32_t>(o.base_name->size()));
    out += *o.base_name;
  }
  return out + data;
}

std::string EncodeQv8(uint32_t w, uint32_t h, const Packed& indices, const std::vector<uint8_t>& palette,
                      const std::optional<std::string>& lz) {
  std::string data = lz ? *lz : EncodeQvLz(indices, 1, w);
  std::string out = "QOVA8_00";
  AppendLe32(out, w);
  AppendLe32(out, h);
  AppendLe32(out, static_cast<uint32_t>(data.size()));
  std::string pal(768, '\0');
  // A longer palette is cut at 768 bytes; a shorter one leaves zeros.
  if (!palette.empty()) std::memcpy(pal.data(), palette.data(), std::min<size_t>(palette.size(), 768));
  return out + pal + data;
}

Packed LowColourPicture(uint32_t w, uint32_t h, int unit, int colours, uint32_t seed) {
  Packed p(static_cast<size_t>(w) * h * unit);
  uint32_t x = seed;
  for (size_t i = 0; i < p.size(); i += unit) {
    x = x * 1103515245u + 12345u;
    // Uses the upper bits, as the low bits of such a generator repeat after short periods.
    uint32_t c = (x >> 16) % colours;
    // Each colour number gives fixed bytes: c = 1 with unit 3 is 37, 128, 219.
    for (int k = 0; k < unit; ++k) p[i + k] = static_cast<uint8_t>(c * 37 + k * 91);
  }
  return p;
}

}  // namespace sorvin::test
