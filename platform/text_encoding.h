// Conversion between the engine's CP932 text and UTF-8 at the platform boundary (window titles,
// boxes, clipboard, file names on disk). Uses iconv's "CP932", which keeps 0x5C as a backslash.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvin {

// nullopt when the bytes are not valid CP932.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
// nullopt when some character has no CP932 form.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// Never fails: bytes that do not convert become U+FFFD (for display and logs only).
std::string Cp932ToUtf8Lossy(std::string_view cp932);
// Never fails: characters without a CP932 form (and broken sequences) are left out.
std::string Utf8ToCp932Lossy(std::string_view utf8);

}  // namespace sorvin

namespace sorvin {

// The engine's own Japanese texts are written as UTF-8 literals; Jp gives the CP932 form,
// converted once per literal and kept for the run. Only for literals of the engine.
const char* Jp(const char* utf8_literal);

}  // namespace sorvin
