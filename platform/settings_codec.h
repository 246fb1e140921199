// How the settings store spells engine text (CP932) on disk. Key components become folder names
// that can never climb out of the store; names and values become text of one line that reads as
// UTF-8 wherever it converts and carries every other byte as %XX, so any bytes round-trip.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvin {

// Single-byte letters folded to lower case, then every byte outside [a-z0-9_-] as %XX ("..",
// "/" and "@" cannot appear). Empty for an empty component, which the store rejects.
std::string EncodeKeyComponent(std::string_view component);

// One field of a values-file line. Control bytes, 0x7F and '%' are always escaped, '=' in names.
std::string EncodeSettingText(std::string_view cp932, bool is_name);
// The inverse; nullopt for a broken escape or text that has no CP932 form.
std::optional<std::string> DecodeSettingText(std::string_view field);

}  // namespace sorvin
