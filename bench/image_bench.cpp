// Image decoding into pages, in MB of decoded picture per second. The PNG readers also report
// "x_libpng": a plain libpng decode of the same file into one buffer, timed in the same run, over
// ours (1 is as fast, above 1 faster). The engine's own formats report "x_png": our PNG reader
// on the same picture over them.
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ratio_measure.h"
#include "graphics/image/image_bytes.h"
#include "graphics/pages/page_store.h"
#include "tests/support/image_writers.h"

namespace sorvin {
namespace {

constexpr uint32_t kW = 800, kH = 600;

// A picture shaped like a game's: flat areas and soft gradients with a little grain, so that
// both deflate and the LZ formats meet the runs and near repeats they meet in real data.
test::Packed GamePicture(int unit, uint32_t seed) {
  test::Packed p(size_t{kW} * kH * unit);
  uint32_t x = seed;
  for (uint32_t y = 0; y < kH; ++y) {
    for (uint32_t c = 0; c < kW; ++c) {
      x = x * 1103515245u + 12345u;
      const bool flat = ((c / 96) + (y / 80)) % 3 == 0;
      const uint32_t grain = flat ? 0 : (x >> 16) % 6;
      uint8_t* q = &p[(size_t{y} * kW + c) * unit];
      for (int k = 0; k < unit; ++k)
        q[k] = static_cast<uint8_t>(flat ? 40 + 70 * k : (c * (k + 1) / 4 + y / 3 + grain) & 255);
    }
  }
  return p;
}

struct Files {
  test::Packed bgr, rgb, rgba, indices;
  std::string png_rgb, png_rgba, bmp, qvt, qv8;
};

Files MakeFiles() {
  Files f;
  f.bgr = GamePicture(3, 1);
  f.indices = GamePicture(1, 2);
  f.rgb.resize(f.bgr.size());
  f.rgba.resize(size_t{kW} * kH * 4);
  for (size_t i = 0; i < size_t{kW} * kH; ++i) {
    f.rgb[3 * i] = f.bgr[3 * i + 2], f.rgb[3 * i + 1] = f.bgr[3 * i + 1], f.rgb[3 * i + 2] = f.bgr[3 * i];
    std::memcpy(&f.rgba[4 * i], &f.rgb[3 * i], 3);
    f.rgba[4 * i + 3] = static_cast<uint8_t>(i % kW < 200 ? 0 : 255);  // a transparent band
  }
  f.png_rgb = test::WritePng({kW, kH, 2, 8, false, {}, {}, std::nullopt, f.rgb});
  f.png_rgba = test::WritePng({kW, kH, 6, 8, false, {}, {}, std::nullopt, f.rgba});
  test::BmpSpec bmp;
  bmp.width = kW, bmp.height = kH, bmp.bpp = 24, bmp.pixels = f.bgr;
  f.bmp = test::WriteBmp(bmp);
  f.qvt = test::EncodeQvt(kW, kH, f.bgr);
  f.qv8 = test::EncodeQv8(kW, kH, f.indices);
  return f;
}

const Files& TheFiles() {
  static const Files files = MakeFiles();
  return files;
}

// The reference: libpng's row API into one buffer, no transforms. Locals stay trivial across
// libpng's longjmp.
struct MemoryReader {
  const uint8_t* data;
  size_t size, pos;
};
void ReadMemory(png_structp png, png_bytep out, size_t n) {
  auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (n > r->size - r->pos) png_error(png, "truncated");
  std::memcpy(out, r->data + r->pos, n);
  r->pos += n;
}
bool PlainLibpngRows(png_structp png, png_infop info, MemoryReader* reader, std::vector<uint8_t>* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, reader, ReadMemory);
  png_read_info(png, info);
  const size_t row = png_get_rowbytes(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  out->resize(row * h);
  for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, out->data() + y * row, nullptr);
  return true;
}
bool PlainLibpngDecode(const std::string& file, std::vector<uint8_t>* out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{reinterpret_cast<const uint8_t*>(file.data()), file.size(), 0};
  const bool ok = PlainLibpngRows(png, info, &reader, out);
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

void DecodePngOnce(const std::string& file) {
  TDecodedImage img;
  DecodePngBytes(file, img);
  img.ClearPages();
}

// Reports the output rate (decoded bytes, MB per second, of the fastest call) and the
// reference's time over ours.
template <class Op, class Ref>
void Measure(benchmark::State& state, size_t output_bytes, const char* ratio_name, Op op, Ref ref) {
  const double ours = bench::MeasureAgainst(state, ratio_name, op, ref);
  state.counters["MB_per_s"] = static_cast<double>(output_bytes) / ours / 1e6;
}

void PngBench(benchmark::State& state, const std::string* file) {
  std::vector<uint8_t> buffer;
  Measure(
      state, size_t{kW} * kH * 3, "x_libpng", [&] { DecodePngOnce(*file); },
      [&] { PlainLibpngDecode(*file, &buffer); });
}

// The engine's own formats against our PNG reader on the same picture.
void PngReference() { DecodePngOnce(TheFiles().png_rgb); }

void BmpBench(benchmark::State& state) {
  TDecodedImage img;
  Measure(
      state, size_t{kW} * kH * 3, "x_png", [&] { DecodeBmpBytes(TheFiles().bmp, img); }, PngReference);
  img.ClearPages();
}

void QvtBench(benchmark::State& state) {
  Measure(
      state, size_t{kW} * kH * 3, "x_png", [] { FreePage(DecodeQvtBytes(TheFiles().qvt, nullptr), true); },
      PngReference);
}

void Qv8Bench(benchmark::State& state) {
  Measure(
      state, size_t{kW} * kH, "x_png", [] { FreePage(DecodeQv8Bytes(TheFiles().qv8), true); }, PngReference);
}

bool SamePixels(const TPage* p, const test::Packed& packed) {
  if (!p || p->width != int(kW) || p->height != int(kH)) return false;
  const size_t row = size_t{kW} * p->BytesPerPixel();
  for (uint32_t y = 0; y < kH; ++y)
    if (std::memcmp(p->Row(y), &packed[y * row], row) != 0) return false;
  return true;
}

// Every reader must give the picture exactly, or a speed-up has changed the result.
bool ReadersGiveThePicture() {
  const Files& f = TheFiles();
  TDecodedImage png, png_alpha, bmp;
  bool ok =
      DecodePngBytes(f.png_rgb, png) == TPngResult::kDone && SamePixels(png.Colour(), f.bgr) && !png.Plane8();
  ok = ok && DecodePngBytes(f.png_rgba, png_alpha) == TPngResult::kDone &&
       SamePixels(png_alpha.Colour(), f.bgr);
  ok = ok && png_alpha.Plane8() && png_alpha.Plane8()->Row(0)[0] == 255 &&
       png_alpha.Plane8()->Row(0)[300] == 0;
  ok = ok && DecodeBmpBytes(f.bmp, bmp) && SamePixels(bmp.Colour(), f.bgr);
  TPage* qvt = DecodeQvtBytes(f.qvt, nullptr);
  TPage* qv8 = DecodeQv8Bytes(f.qv8);
  ok = ok && SamePixels(qvt, f.bgr) && SamePixels(qv8, f.indices);
  FreeAllPages();
  return ok;
}

}  // namespace
}  // namespace sorvin

int main(int argc, char** argv) {
  if (!sorvin::ReadersGiveThePicture()) {
    std::fprintf(stderr, "image_bench: a reader does not give the encoded picture\n");
    return 1;
  }
  const sorvin::Files& f = sorvin::TheFiles();
  std::printf("800x600 files: PNG RGB %zu, PNG RGBA %zu, BMP %zu, .qvt %zu, .qv8 %zu bytes\n",
              f.png_rgb.size(), f.png_rgba.size(), f.bmp.size(), f.qvt.size(), f.qv8.size());
  benchmark::RegisterBenchmark("PngRgb", sorvin::PngBench, &f.png_rgb)->UseRealTime();
  benchmark::RegisterBenchmark("PngRgba", sorvin::PngBench, &f.png_rgba)->UseRealTime();
  benchmark::RegisterBenchmark("Bmp24", sorvin::BmpBench)->UseRealTime();
  benchmark::RegisterBenchmark("Qvt", sorvin::QvtBench)->UseRealTime();
  benchmark::RegisterBenchmark("Qv8", sorvin::Qv8Bench)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sorvin::FreeAllPages();
  return 0;
}
