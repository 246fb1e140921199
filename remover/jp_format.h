// The uninstaller's messages with one folder or title in them: the engine's UTF-8 literal in its
// CP932 form with its one "%s" replaced by the CP932 argument, which is never read as a format.
#pragma once

#include <string>

namespace sorvin {

std::string FormatJp(const char* utf8_format, const std::string& arg_cp932);

}  // namespace sorvin
