#include "platform/clipboard.h"

#include <SDL.h>

#include "platform/text_encoding.h"

namespace sorvin {
namespace {

class SdlClipboard : public ClipboardBackend {
 public:
  std::optional<std::string> GetText() override {
    if (!Ready()) return std::nullopt;
    if (!SDL_HasClipboardText()) return std::string();
    char* utf8 = SDL_GetClipboardText();
    if (!utf8) return std::nullopt;
    // Text with characters outside CP932 cannot be kept: it reads as none.
    std::optional<std::string> text = Utf8ToCp932(utf8);
    SDL_free(utf8);
    return text ? *text : std::string();
  }

  bool SetText(std::string_view cp932) override {
    return Ready() && SDL_SetClipboardText(Cp932ToUtf8Lossy(cp932).c_str()) == 0;
  }

 private:
  // The clipboard belongs to SDL's video part, which boxes at start-up may need before the window.
  static bool Ready() {
    static const bool ready = SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    return ready;
  }
};

SdlClipboard g_sdl;
ClipboardBackend* g_backend = nullptr;

ClipboardBackend& Backend() { return g_backend ? *g_backend : g_sdl; }

}  // namespace

ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend) {
  ClipboardBackend* old = g_backend;
  g_backend = backend;
  return old;
}

std::optional<std::string> ReadClipboardText() { return Backend().GetText(); }
bool WriteClipboardText(std::string_view cp932) { return Backend().SetText(cp932); }

}  // namespace sorvin
