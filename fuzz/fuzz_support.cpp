#include "fuzz/fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "graphics/pages/image_limits.h"
#include "platform/exit.h"

namespace sorvin::fuzz {
namespace {

namespace fs = std::filesystem;

// Answers every box with the choice that does not go on, without writing it anywhere: the
// standard-error backend would spend most of the time printing.
class QuietBoxes : public BoxBackend {
 public:
  BoxAnswer Show(const BoxRequest& request) override { return DeclineAnswer(request.buttons); }
};

[[noreturn]] void ThrowQuit(int code) { throw QuitCalled(code); }

fs::path g_game;

}  // namespace

void InitFuzzProcess() {
  static bool done = false;
  if (done) return;
  done = true;
  static QuietBoxes boxes;
  SetBoxBackend(&boxes);
  SetQuitFunction(ThrowQuit);
  // Shared memory keeps the per-input file writes off the disk.
  fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string tmpl = (base / "sorvin_fuzz_XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  g_game = tmpl;
  fs::current_path(g_game);
  // The folder goes when the fuzzer ends, whichever way it ends normally.
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(g_game, ec);
  });
}

std::string GamePath(const std::string& rel) {
  InitFuzzProcess();
  return (g_game / rel).string();
}

void WriteGameFile(const std::string& rel, std::string_view bytes) {
  fs::path p = GamePath(rel);
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

void RunInput(const std::function<void()>& work) {
  InitFuzzProcess();
  try {
    work();
  } catch (const QuitCalled&) {
  }
  ClearExitHandlersForTesting();
}

void FuzzDecodedImage(const uint8_t* data, size_t size, void (*decode)(std::string_view, TDecodedImage&)) {
  TDecodedImage image;
  RunInput([&] {
    decode(std::string_view(reinterpret_cast<const char*>(data), size), image);
    CheckPage(image.Colour());
    CheckPage(image.Plane8());
  });
  image.ClearPages();
}

void CheckPage(const TPage* page) {
  if (!page) return;
  int bpp = page->BytesPerPixel();
  if (!ImageSizeAllowed(page->width, page->height, bpp) || page->stride != PageStride(page->width, bpp)) {
    __builtin_trap();
  }
  // The first and last byte of every row: the address checker then sees any buffer shorter
  // than its rows without the time of reading a picture of the cap's size byte by byte.
  volatile uint8_t sum = 0;
  for (int32_t y = 0; y < page->height; ++y) {
    const uint8_t* row = page->Row(y);
    sum = sum + row[0] + row[page->width * bpp - 1];
  }
}

}  // namespace sorvin::fuzz
