/*
 * Turns Microsoft ADPCM blocks into interleaved 16-bit samples. ReadAdpcmLayout checks the
 * format's extra bytes, and DecodeMsAdpcm relies on it for a non-zero block size and for the
 * bounds of the coefficient table. Each block starts afresh from its own header, and Channel then
 * predicts every further sample from the two before it.
 */
#include "sound/ms_adpcm.h"

#include <algorithm>
#include <cstring>

namespace sorvin {
namespace {

constexpr int32_t kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                     768, 614, 512, 409, 307, 230, 230, 230};

int16_t Read16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

struct Channel {
  int32_t c1 = 0, c2 = 0, delta = 0, s1 = 0, s2 = 0;
  // Code 13 stands for -3. With c1 256, c2 0, s1 100 and delta 16 the sample is 100 - 48 = 52. The
  // step becomes 230 * 16 >> 8 = 14 and is raised to 16, so it never falls to zero. Masking with
  // 15 turns the signed code back into its table index.
  int16_t Next(int32_t code) {
    if (code >= 8) code -= 16;
    int32_t p = ((s1 * c1 + s2 * c2) >> 8) + code * delta;
    p = std::clamp(p, -32768, 32767);
    delta = std::max<int32_t>(static_cast<int16_t>((kAdaptation[code & 15] * delta) >> 8), 16);
    s2 = s1;
    s1 = p;
    return static_cast<int16_t>(p);
  }
};

}  // namespace

bool ReadAdpcmLayout(const TWaveFormat& f, TAdpcmLayout* out) {
  // extra: size field, samples per block, number of pairs, then the pairs.
  if (f.extra.size() < 6 || f.channels < 1 || f.channels > 2) return false;
  // The cast back to unsigned keeps counts above 32767 positive. Seven pairs, for example, need 6
  // + 28 = 34 extra bytes.
  out->samples_per_block = static_cast<uint16_t>(Read16(&f.extra[2]));
  out->coefficient_count = static_cast<uint16_t>(Read16(&f.extra[4]));
  out->coefficients = f.extra.data() + 6;
  return out->samples_per_block >= 2 && out->coefficient_count >= 1 &&
         f.extra.size() >= 6 + size_t{4} * out->coefficient_count && f.block_align >= 7u * f.channels;
}

size_t DecodeMsAdpcm(const TWaveFormat& f, const uint8_t* in, size_t in_bytes, uint8_t* out,
                     size_t out_bytes) {
  TAdpcmLayout layout;
  if (!ReadAdpcmLayout(f, &layout)) return 0;
  const size_t ch = f.channels, align = f.block_align;
  const size_t out_samples = std::min(out_bytes, in_bytes * 4) / 2;
  size_t written = 0;  // samples
  auto put = [&](int16_t v) {
    std::memcpy(out + 2 * written, &v, 2);
    ++written;
  };
  for (size_t block = 0; block < in_bytes; block += align) {
    const uint8_t* b = in + block;
    const size_t end = std::min(align, in_bytes - block);  // nibbles stay inside their block
    if (7 * ch > end || written + 2 * ch > out_samples) break;
    Channel c[2];
    // The block header holds one field for all channels before the next field. In stereo the
    // indices are at 0 and 1, the deltas start at 2, s1 at 6, s2 at 10 and the codes at 14.
    for (size_t k = 0; k < ch; ++k) {
      if (b[k] >= layout.coefficient_count) return 0;
      c[k].c1 = Read16(layout.coefficients + 4 * b[k]);
      c[k].c2 = Read16(layout.coefficients + 4 * b[k] + 2);
      c[k].delta = Read16(b + ch + 2 * k);
      c[k].s1 = Read16(b + 3 * ch + 2 * k);
      c[k].s2 = Read16(b + 5 * ch + 2 * k);
    }
    // s2 is the older of the two header samples, so it goes out first.
    for (size_t k = 0; k < ch; ++k) put(static_cast<int16_t>(c[k].s2));
    for (size_t k = 0; k < ch; ++k) put(static_cast<int16_t>(c[k].s1));
    size_t pos = 7 * ch;
    bool low = false;  // the high nibble of a new byte comes first
    for (uint32_t i = 2; i < layout.samples_per_block; ++i) {
      const size_t nibbles = (end - pos) * 2 - (low ? 1 : 0);
      if (nibbles < ch || written + ch > out_samples) break;
      for (size_t k = 0; k < ch; ++k) {
        const int32_t code = low ? b[pos] & 15 : b[pos] >> 4;
        if (low) ++pos;
        low = !low;
        put(c[k].Next(code));
      }
    }
  }
  return (written / ch) * ch * 2;
}

}  // namespace sorvin
