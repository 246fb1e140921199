// The demo game's build tool:
//   demo_tool pictures DIR          writes the demo's pictures into DIR
//   demo_tool tune FILE             writes the demo's music, a short looping tune, as a WAV file
//   demo_tool voice FILE            writes the demo's voice line, a short sung phrase, as a WAV file
//   demo_tool builtins FILE         writes the engine's built-in names and ids for sorvasm
//   demo_tool pack ARCHIVE FILE...  packs files (by their base names) into a data-set archive
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/engine_builtins.h"
#include "tests/support/archive_writer.h"
#include "tests/support/image_writers.h"
#include "vm/dispatch/builtin_registry.h"

namespace {

using sorvin::test::PngSpec;

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

// A sky-to-sea gradient with a sun, so a screenshot shows at a glance that it was drawn.
std::string Background(uint32_t w, uint32_t h) {
  PngSpec s;
  s.width = w;
  s.height = h;
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      bool sea = y > h * 2 / 3;
      double dx = double(x) - w * 0.75, dy = double(y) - h * 0.3;
      bool sun = dx * dx + dy * dy < double(h * h) / 64;
      uint8_t r = sun ? 255 : sea ? 20 : uint8_t(80 + 100 * y / h);
      uint8_t g = sun ? 220 : sea ? uint8_t(60 + 60 * y / h) : uint8_t(140 + 80 * y / h);
      uint8_t b = sun ? 60 : sea ? 160 : 250;
      s.samples.insert(s.samples.end(), {r, g, b});
    }
  }
  return sorvin::test::WritePng(s);
}

// A red ball; its alpha plane is the sprite's mask, so only the ball covers the picture.
std::string Ball(uint32_t size) {
  PngSpec s;
  s.width = s.height = size;
  s.colour_type = 6;
  double c = (size - 1) / 2.0;
  for (uint32_t y = 0; y < size; ++y) {
    for (uint32_t x = 0; x < size; ++x) {
      double d = std::hypot(x - c, y - c) / c;
      bool in = d <= 1.0;
      uint8_t shade = in ? uint8_t(255 - 120 * d) : 0;
      s.samples.insert(s.samples.end(),
                       {shade, uint8_t(in ? 40 * (1 - d) : 0), uint8_t(in ? 30 : 0), uint8_t(in ? 255 : 0)});
    }
  }
  return sorvin::test::WritePng(s);
}

int Pictures(const std::string& dir) {
  return WriteFile(dir + "/bg.png", Background(640, 480)) && WriteFile(dir + "/ball.png", Ball(64)) ? 0 : 1;
}

void PutLe(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

constexpr uint32_t kRate = 22050;

// 16-bit mono PCM at kRate around the samples.
std::string Wav(const std::string& data) {
  std::string wav = "RIFF";
  PutLe(wav, static_cast<uint32_t>(36 + data.size()), 4);
  wav += "WAVEfmt ";
  PutLe(wav, 16, 4);
  PutLe(wav, 1, 2);  // PCM
  PutLe(wav, 1, 2);  // mono
  PutLe(wav, kRate, 4);
  PutLe(wav, kRate * 2, 4);
  PutLe(wav, 2, 2);
  PutLe(wav, 16, 2);
  wav += "data";
  PutLe(wav, static_cast<uint32_t>(data.size()), 4);
  return wav + data;
}

// Eight soft notes of a quarter second; the end meets the start.
std::string Tune() {
  constexpr uint32_t kNote = kRate / 4;
  const double notes[] = {392.0, 440.0, 493.9, 587.3, 493.9, 440.0, 392.0, 293.7};
  std::string data;
  for (double hz : notes) {
    for (uint32_t i = 0; i < kNote; ++i) {
      const double envelope = std::min(1.0, 8.0 * (kNote - i) / kNote) * std::min(1.0, 40.0 * i / kNote);
      PutLe(data, static_cast<uint16_t>(std::lround(6000 * envelope * std::sin(2 * M_PI * hz * i / kRate))),
            2);
    }
  }
  return Wav(data);
}

// A voice-like phrase: four syllables of a buzzing glottal source with a gliding pitch, shaped
// by two vowel resonances each, so it sounds spoken rather than played.
std::string Voice() {
  struct Syllable {
    double pitch, f1, f2;
  };
  const Syllable syllables[] = {{220, 800, 1200}, {240, 300, 2300}, {230, 500, 1000}, {200, 700, 1100}};
  constexpr uint32_t kSyllable = kRate * 3 / 10;
  std::string data;
  double phase = 0;
  for (const Syllable& s : syllables) {
    double y1[2] = {0, 0}, y2[2] = {0, 0};
    for (uint32_t i = 0; i < kSyllable; ++i) {
      const double t = double(i) / kSyllable;
      phase += s.pitch * (1.0 + 0.1 * (0.5 - t)) / kRate;
      const double source = phase - std::floor(phase) - 0.5;  // a sawtooth, rich in harmonics
      double out = 0;
      const double formants[2] = {s.f1, s.f2};
      for (int k = 0; k < 2; ++k) {
        // A two-pole resonator at the formant, 100 Hz wide.
        const double r = std::exp(-M_PI * 100.0 / kRate), w = 2 * M_PI * formants[k] / kRate;
        const double y = source + 2 * r * std::cos(w) * y1[k] - r * r * y2[k];
        y2[k] = y1[k], y1[k] = y;
        out += y * (1 - r);
      }
      const double envelope = std::sin(M_PI * t);
      PutLe(data, static_cast<uint16_t>(std::lround(std::clamp(9000 * envelope * out, -32000.0, 32000.0))),
            2);
    }
  }
  return Wav(data);
}

int Builtins(const std::string& file) {
  sorvin::RegisterEngineBuiltins();
  std::string text;
  for (const sorvin::TBuiltinFamily* f : sorvin::RegisteredBuiltinFamilies())
    for (const sorvin::TBuiltinRow& row : f->rows)
      text += std::string(row.name) + " " + std::to_string(row.id) + "\n";
  return WriteFile(file, text) ? 0 : 1;
}

int Pack(const std::string& archive, const std::vector<std::string>& files) {
  std::vector<sorvin::test::ArcMember> members;
  for (const std::string& f : files) {
    std::ifstream in(f, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "demo_tool: cannot read %s\n", f.c_str());
      return 1;
    }
    members.push_back(
        {f.substr(f.find_last_of('/') + 1), std::string(std::istreambuf_iterator<char>(in), {})});
  }
  return sorvin::test::WriteArchiveFile(archive, sorvin::test::ArcVersion::kV2, members) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 2 && a[0] == "pictures") return Pictures(a[1]);
  if (a.size() == 2 && a[0] == "builtins") return Builtins(a[1]);
  if (a.size() == 2 && a[0] == "tune") return WriteFile(a[1], Tune()) ? 0 : 1;
  if (a.size() == 2 && a[0] == "voice") return WriteFile(a[1], Voice()) ? 0 : 1;
  if (a.size() >= 3 && a[0] == "pack") return Pack(a[1], {a.begin() + 2, a.end()});
  std::fprintf(
      stderr,
      "usage: demo_tool pictures DIR | tune FILE | voice FILE | builtins FILE | pack ARCHIVE FILE...\n");
  return 2;
}
