// Sound files are named by base name: folder and extension are dropped and ".wav", then ".ogg"
// is looked up in the data sets. Missing files are told to the script author only when the
// development options ask for it.
#pragma once

#include <string>
#include <string_view>

namespace sorvin {

// The file name without drive, folders or extension. A 0x5C trail byte is no separator.
std::string SoundBaseName(std::string_view name);
// The base name plus ".wav" when that data file exists, else plus ".ogg" when that exists.
// False (out emptied) when neither does or the name would not fit a channel's 260 bytes.
bool ResolveSoundName(std::string_view name, std::string& out);
// Resolves, and when the file is missing reports "<family> : ファイル[<name>]が存在しません"
// under ReprotNoVoice and logs it under LogNoVoice.
bool ResolveOrReportSound(std::string_view name, const char* family, std::string& out);
// Channel names compare as file names do: single-byte letters ignoring case.
bool SameSoundName(std::string_view a, std::string_view b);
// A name as a channel keeps it: cut to 259 bytes at a character boundary.
std::string ChannelName(std::string_view name);

}  // namespace sorvin
