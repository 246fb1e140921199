// The one-line text-entry dialog: a caption, a prompt, a default text and an OK button. The
// default backend, used until the screen backend is installed and under SDL's dummy video
// driver, writes the dialog to standard error and answers OK with the default text.
#pragma once

#include <string>

namespace sorvin {

struct TextEntryRequest {
  std::string caption;  // CP932
  std::string prompt;   // CP932
  std::string default_text;
};

class TextEntryBackend {
 public:
  virtual ~TextEntryBackend() = default;
  // The text as typed (CP932).
  virtual std::string Run(const TextEntryRequest& request) = 0;
};

// Installs a backend (not owned); nullptr restores the standard-error backend. Returns the previous.
TextEntryBackend* SetTextEntryBackend(TextEntryBackend* backend);
TextEntryBackend& GetTextEntryBackend();

// The entered text, at most 511 bytes cut at a character boundary.
constexpr size_t kTextEntryMaxBytes = 511;
std::string RunTextEntry(const TextEntryRequest& request);

}  // namespace sorvin
