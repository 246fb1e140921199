// The development debug log "debugout.log" and the argument formatter of the log and message
// built-ins. Lines are "YYMMDD_hhmm text\r\n" in local time; the file is opened and closed for
// every line. Nothing is written in product mode.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace sorvin {

void WriteDebugLog(std::string_view text);

// The n topmost values of the current stack, the top first, each followed by one blank: ints
// "%d", floats "%f", strings as they are, arrays by their label. n is bounded by the current
// frame's base. At most 511 bytes, cut at a character boundary.
std::string FormatArgs(int32_t n);
constexpr size_t kFormatArgsMax = 511;

// Leaves full screen and opens the log with the desktop's opener (the menu command).
void OpenDebugLog();

// Seams. The path resolver maps the log's name to the engine name of the file to open (start-up
// installs the save path mapping of the file layer; by default the current folder), which is
// then mapped to its host path as every file name is. The local time source fills
// the broken-down time and returns false when it has none. The opener gets the host path.
using DebugLogPathResolver = std::string (*)(std::string_view name);
void SetDebugLogPathResolver(DebugLogPathResolver resolver);
using LocalTimeSource = bool (*)(std::tm& out);
void SetLocalTimeSource(LocalTimeSource source);  // nullptr: localtime_r of the real time
using DesktopOpener = void (*)(const std::string& path);
void SetDesktopOpener(DesktopOpener opener);  // nullptr: xdg-open with an argument vector

// The stamp and line end of one log line, for the writer and its tests.
std::string FormatDebugLogLine(const std::tm& t, std::string_view text);

}  // namespace sorvin
