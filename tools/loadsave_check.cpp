// Draws the load/save slot dialog with three saved titles and a thumbnail and writes it as a
// PNG, for a check by eye (under a virtual display):
//   xvfb-run build/tools/loadsave_check out.png
#include <cstdio>
#include <fstream>
#include <map>

#include "platform/text_encoding.h"
#include "tests/support/image_writers.h"
#include "vm/save/loadsave_dialog.h"

using namespace sorvin;

namespace {

// Three saves on the first page; the first has a 160 x 120 picture of a sunset gradient.
TSlotReader ExampleSlots() {
  static const std::map<int32_t, std::string> titles = {
      {101, Jp("第一章　海辺の町")}, {102, Jp("第二章「約束」")}, {105, Jp("終章　ふたたび")}};
  TSlotReader r;
  r.title = [](int32_t slot) { return titles.count(slot) ? titles.at(slot) : std::string(); };
  r.date = [](int32_t slot) { return titles.count(slot) ? std::string("26/12/19 06:41:00") : std::string(); };
  r.thumbnail = [](int32_t slot, int32_t& w, int32_t& h, std::string& bgr) {
    if (slot != 101) return false;
    w = 160, h = 120;
    bgr.clear();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) bgr += {char(60 + y), char(80 + y), char(200 - x / 2)};
    return true;
  };
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  LoadSaveDialog dialog(true, 101, 101, ExampleSlots());
  LoadSaveInput pick;
  pick.select = 0;
  dialog.Apply(pick);
  std::vector<uint8_t> rgba;
  int32_t w = 0, h = 0;
  if (!DrawLoadSavePanelOffscreen(dialog, 4, &rgba, &w, &h)) {
    std::fprintf(stderr, "%s: no video\n", argv[0]);
    return 1;
  }
  test::PngSpec png;
  png.width = static_cast<uint32_t>(w);
  png.height = static_cast<uint32_t>(h);
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    png.samples.insert(png.samples.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
  const std::string bytes = test::WritePng(png);
  std::ofstream(argv[1], std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return 0;
}
