// The system clipboard as CP932 text. The SDL backend converts to UTF-8 at the boundary; tests
// install their own backend.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvin {

class ClipboardBackend {
 public:
  virtual ~ClipboardBackend() = default;
  // The current plain text ("" when the clipboard holds none); nullopt when it cannot be opened.
  virtual std::optional<std::string> GetText() = 0;
  // False when the clipboard cannot be opened or set; it is then left as it was.
  virtual bool SetText(std::string_view cp932) = 0;
};

// Installs a backend (not owned); nullptr restores the SDL one. Returns the previous.
ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend);

std::optional<std::string> ReadClipboardText();
bool WriteClipboardText(std::string_view cp932);

}  // namespace sorvin
