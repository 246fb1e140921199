// Writes the seed corpus of every fuzz target with the fixture writers: `fuzz_seeds OUT` makes
// OUT/<target>/<n> files. Run by scripts/fuzz before the targets.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/save_seeds.h"
#include "fuzz/seed_names.h"
#include "fuzz/seed_programs.h"
#include "fuzz/sound_seeds.h"
#include "graphics/image/image_decoders.h"
#include "graphics/text/glyph_cache.h"
#include "platform/ipc_record.h"
#include "tests/support/archive_writer.h"
#include "tests/support/assembler.h"
#include "tests/support/image_writers.h"
#include "tests/support/kept_inputs.h"
#include "tests/support/vm_families.h"
#include "vm/dispatch/builtin_registry.h"

namespace sorvin::fuzz {
namespace {

using test::ArcVersion;
using test::Packed;

// Searches the families in order and takes the first row of that name. The assembler gets no value
// for an unknown name.
std::optional<uint32_t> VmBuiltinId(std::string_view name) {
  for (const TBuiltinFamily* family : test::VmLibraryFamilies()) {
    for (const TBuiltinRow& row : family->rows) {
      if (name == row.name) return row.id;
    }
  }
  return std::nullopt;
}

// A program that does not assemble ends the whole tool with exit code 1. Folders of targets
// already handled stay on disk, and the later ones are not written.
std::string Program(const char* source) {
  test::AsmOptions options;
  options.builtin_id = VmBuiltinId;
  test::AsmResult r = test::AssembleWithEngineScrambler(source, options);
  if (!r.ok) {
    std::fprintf(stderr, "seed program: %s\n", r.error.c_str());
    std::exit(1);
  }
  return std::string(r.bytes.begin(), r.bytes.end());
}

std::vector<std::string> ScriptSeeds() {
  std::vector<std::string> out;
  for (const char* source : kSeedPrograms) out.push_back(Program(source));
  return out;
}

std::vector<std::string> ArchiveSeeds() {
  // The names are the ones the archive target looks up, so its reads find members, each with
  // contents of its own.
  std::vector<test::ArcMember> members;
  for (const char* name : kArchiveMemberNames) members.push_back({name, std::string("bytes of ") + name});
  // Both versions with every member, then the edge cases of a single member and of none.
  return {test::BuildArchive(ArcVersion::kV1, members), test::BuildArchive(ArcVersion::kV2, members),
          test::BuildArchive(ArcVersion::kV2, {members[0]}), test::BuildArchive(ArcVersion::kV1, {})};
}

std::vector<std::string> FolderSeeds() {
  // Each string is one input, with one path a line. The second has names that differ only in case;
  // the third has a name outside ASCII, nested folders, a leading dot and a trailing dot.
  return {"start.sno\nbg/bg01.png\nvoice/v001.ogg\n", "a.txt\nA.TXT\n",
          "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88.txt\nsub/deeper/x.bmp\nbackup/y\n.hidden\nz.\n"};
}

std::vector<std::string> EnvSeeds() {
  // The first mixes line ends, a leading blank, a tab as separator and a key after the end mark.
  // The second has a 600-byte value, longer than the target's largest buffer of 512, and a
  // 520-byte key. The number in the third is one below the smallest 32-bit integer.
  return {
      "TITLEBAR Sorvin|Demo\r\nWIDTH 800\nHEIGHT 600\n/comment\n MAX_FPS 60\nAGGSKIP\t2\n[EOF]\nAFTER 1\n",
      "KEY " + std::string(600, 'v') + "\n" + std::string(520, 'k') +
          " 7\n\x1a"
          "TAIL 1\n",
      "\x83\x5e\x83\x43\x83\x67\x83\x8b \x83\x51\x81\x5b\x83\x80\nREG_GLOBAL -2147483649\n"};
}

std::vector<std::string> InstallEnvSeeds() {
  // The first is well formed. The second tries entries that climb out, start at a root or name a
  // drive, and a name whose second byte is 0x5c, the backslash code, which CP932 also uses as a
  // trail byte; its last section is left open. The third has a 700-byte entry and opens a section
  // again before closing it.
  return {
      "TITLEBAR "
      "Game\r\n[delfiles]\r\ngame.arc\r\nsub\\*.dat\r\n-\r\n[delfiles_user]\r\nsavedata\\*.sav\r\n-\r\n",
      "[delfiles]\n..\\x\n/etc/x\nC:\\x\n\x95\x5c.dat\n-\n[ini]\n;c\n//c\n-\nEOF\n[reg]\n",
      "[delfiles]\n" + std::string(700, 'a') + "\n[delfiles]\n*.*\n-\n[reg]\n"};
}

// The last argument follows from the sides, 7 x 5 giving 7 * 31 + 5 = 222, so each run asks for
// the same pictures.
Packed Picture(uint32_t w, uint32_t h, int unit) { return test::LowColourPicture(w, h, unit, 5, w * 31 + h); }

std::vector<std::string> QvtSeeds() {
  SetImageKey(test::kKeptInputImageKey);  // the writer scrambles with the key the decoder will use
  // One plain image, one that names a base, one scrambled, and the smallest size of 1 x 1.
  return {
      test::EncodeQvt(7, 5, Picture(7, 5, 3)), test::EncodeQvt(2, 9, Picture(2, 9, 3), {.base_name = "bg01"}),
      test::EncodeQvt(6, 3, Picture(6, 3, 3), {.scrambled = true}), test::EncodeQvt(1, 1, Picture(1, 1, 3))};
}

std::vector<std::string> Qv8Seeds() {
  std::vector<uint8_t> palette(768);
  // The cast wraps at 256: k = 37 gives 259, stored as 3. The 768 bytes are 256 colours of 3
  // bytes.
  for (size_t k = 0; k < palette.size(); ++k) palette[k] = uint8_t(k * 7);
  return {test::EncodeQv8(9, 4, Picture(9, 4, 1), palette), test::EncodeQv8(3, 3, Picture(3, 3, 1)),
          test::EncodeQv8(1, 2, Picture(1, 2, 1))};
}

std::vector<std::string> BmpSeeds() {
  test::BmpSpec rgb{.width = 3, .height = 2, .pixels = Picture(3, 2, 3)};
  test::BmpSpec top = rgb;
  top.top_down = true;
  test::BmpSpec alpha{.width = 2, .height = 2, .bpp = 32, .pixels = Picture(2, 2, 4)};
  test::BmpSpec indexed{.width = 5,
                        .height = 3,
                        .bpp = 8,
                        .clr_used = 4,
                        .palette = std::vector<uint8_t>(12, 0x40),
                        .pixels = Picture(5, 3, 1)};
  // Keeps the indices within 0..3, since the palette has only four colours (12 bytes).
  for (uint8_t& p : indexed.pixels) p &= 3;
  // Copied after the masking, so its indices are small too.
  test::BmpSpec core = indexed;
  core.core_header = true;
  // A core header has no field for the number of colours, so an 8-bit file carries the full 256
  // entries, 768 bytes.
  core.clr_used = 0;
  core.palette.assign(768, 0x80);
  return {test::WriteBmp(rgb), test::WriteBmp(top), test::WriteBmp(alpha), test::WriteBmp(indexed),
          test::WriteBmp(core)};
}

std::vector<std::string> PngSeeds() {
  test::PngSpec rgb{.width = 3, .height = 2, .samples = Picture(3, 2, 3)};
  test::PngSpec rgba{.width = 2, .height = 2, .colour_type = 6, .samples = Picture(2, 2, 4)};
  test::PngSpec grey{.width = 4,
                     .height = 2,
                     .colour_type = 0,
                     .bit_depth = 8,
                     .interlaced = true,
                     .samples = Picture(4, 2, 1)};
  // Two colours of three bytes, so the samples are only 0 and 1. The single alpha value belongs to
  // colour 0; PNG treats colours without one as opaque.
  test::PngSpec indexed{.width = 4,
                        .height = 2,
                        .colour_type = 3,
                        .palette = {1, 2, 3, 4, 5, 6},
                        .trns_alpha = {0x80},
                        .samples = std::vector<uint8_t>{0, 1, 0, 1, 1, 0, 1, 0}};
  test::PngSpec grey_alpha{.width = 2, .height = 1, .colour_type = 4, .samples = {10, 20, 30, 40}};
  return {test::WritePng(rgb), test::WritePng(rgba), test::WritePng(grey), test::WritePng(indexed),
          test::WritePng(grey_alpha)};
}

std::vector<std::string> DifferenceSeeds() {
  SetImageKey(test::kKeptInputImageKey);
  Packed diff = Picture(4, 3, 3);
  // Steps over two 3-byte pixels at a time, so every other pixel gets the key colour: k = 0, 6, up
  // to 30 in the 36 bytes of a 4 x 3 picture.
  for (size_t k = 0; k + 2 < diff.size(); k += 6)
    diff[k] = 0, diff[k + 1] = 0, diff[k + 2] = 255;  // key colour
  std::string plain_base = test::EncodeQvt(4, 3, Picture(4, 3, 3));
  std::string png_base = test::WritePng({.width = 4, .height = 3, .samples = Picture(4, 3, 3)});
  // Each input joins three files, which the target splits and writes under its fixed names in
  // order. In the second input the second file is itself a difference image, which makes the base
  // chain longer.
  return {test::JoinInput({test::EncodeQvt(4, 3, diff, {.base_name = "bg01"}), plain_base, png_base}),
          test::JoinInput({test::EncodeQvt(4, 3, diff, {.base_name = "bg01.qvt"}),
                           test::EncodeQvt(4, 3, diff, {.base_name = "data\\bg02"}), png_base}),
          test::JoinInput({test::EncodeQvt(4, 3, diff, {.base_name = "ev01"}), plain_base, png_base})};
}

// Caches for the face "F" at 40 x 80, the request the target makes: empty, and two glyphs.
std::vector<std::string> GlyphCacheSeeds() {
  TGlyphCache empty("F", 40, 80), two("F", 40, 80);
  // One buffer of 400 bytes serves both glyphs; the narrow one reads only the start of it.
  std::vector<uint8_t> rows(20 * 20, 128);
  two.Store(0xA082, 20, rows.data(), 20);
  two.Store('A', 9, rows.data(), 9);
  return {empty.Serialize(), two.Serialize()};
}

// A debugger's requests, a break notice with its data, and a stream cut inside a record.
std::vector<std::string> IpcRecordSeeds() {
  std::string requests = EncodeIpcRecord({0xA004, 0x1234, 3, IpcKind::kRequest, {}}) +
                         EncodeIpcRecord({0xA003, 0, 0, IpcKind::kRequest, {}});
  std::string notices = EncodeIpcRecord({0xA000, 1, 0, IpcKind::kNotice, {}}) +
                        EncodeIpcRecord(IpcData(0, std::string(72, 'S'))) +
                        EncodeIpcRecord({0xA00E, 0, 0, IpcKind::kReply, {}});
  return {requests, notices, notices.substr(0, 40)};
}

}  // namespace
}  // namespace sorvin::fuzz

int main(int argc, char** argv) {
  using namespace sorvin::fuzz;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_FOLDER\n", argv[0]);
    return 2;
  }
  // Each key becomes a folder name under OUT. The map runs the makers in name order, not in the
  // order listed, so a maker that needs the image key sets it itself.
  const std::map<std::string, std::vector<std::string> (*)()> targets = {
      {"archive", ArchiveSeeds},
      {"folder", FolderSeeds},
      {"env", EnvSeeds},
      {"install_env", InstallEnvSeeds},
      {"script", ScriptSeeds},
      {"bmp", BmpSeeds},
      {"png", PngSeeds},
      {"qvt", QvtSeeds},
      {"qv8", Qv8Seeds},
      {"difference", DifferenceSeeds},
      {"glyph_cache", GlyphCacheSeeds},
      {"wav", WavSeeds},
      {"ogg", OggSeeds},
      {"system_file", SystemFileSeeds},
      {"read_mark", ReadMarkSeeds},
      {"save_file", SaveFileSeeds},
      {"ipc_record", IpcRecordSeeds},
  };
  for (const auto& [name, make] : targets) {
    std::filesystem::path dir = std::filesystem::path(argv[1]) / name;
    std::filesystem::create_directories(dir);
    // Numbering starts again for each target, giving seed0, seed1 and so on. Another run
    // overwrites files of the same name but removes none.
    int n = 0;
    for (const std::string& seed : make()) {
      std::ofstream(dir / ("seed" + std::to_string(n++)), std::ios::binary)
          .write(seed.data(), std::streamsize(seed.size()));
    }
  }
  return 0;
}
