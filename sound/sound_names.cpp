/*
 * Turns a name as a script gives it into the data file that exists for it. SoundBaseName strips
 * the name, ResolveSoundName tries the extensions on the result, and ResolveOrReportSound wraps
 * that lookup and words the failure.
 */
#include "sound/sound_names.h"

#include "host/file_layer.h"
#include "host/settings_options.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "sound/sound_stream.h"
#include "vm/errors/debug_log.h"
#include "vm/errors/script_error.h"

namespace sorvin {

std::string SoundBaseName(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':' && !sjis::IsLeadByte(static_cast<uint8_t>(name[0])))
    name.remove_prefix(2);
  const size_t back = sjis::FindLastChar(name, '\\');
  const size_t slash = sjis::FindLastChar(name, '/');
  size_t cut = sjis::npos;
  if (back != sjis::npos) cut = back;
  // The later of the two separators wins, so mixed paths work: "a\b/c.wav" gives "c".
  if (slash != sjis::npos && (cut == sjis::npos || slash > cut)) cut = slash;
  if (cut != sjis::npos) name.remove_prefix(cut + 1);
  const size_t dot = sjis::FindLastChar(name, '.');
  // Only the last extension goes: "a.b.ogg" gives "a.b", while ".wav" gives an empty name, which
  // ResolveSoundName refuses.
  if (dot != sjis::npos) name = name.substr(0, dot);
  return std::string(name);
}

bool ResolveSoundName(std::string_view name, std::string& out) {
  out.clear();
  const std::string base = SoundBaseName(name);
  // The 4 is the extension's length: a base of 255 bytes makes 259 and passes, one of 256 does
  // not.
  if (base.empty() || base.size() + 4 >= kSoundNameBytes) return false;
  for (const char* ext : {".wav", ".ogg"}) {
    if (DataFileExists(base + ext)) {
      out = base + ext;
      return true;
    }
  }
  return false;
}

bool ResolveOrReportSound(std::string_view name, const char* family, std::string& out) {
  if (ResolveSoundName(name, out)) return true;
  const bool report = GetReprotNoVoice() != 0, log = GetLogNoVoice() != 0;
  if (!report && !log) return false;
  const std::string text =
      std::string(family) + Jp(" : ファイル[") + ChannelName(name) + Jp("]が存在しません");
  if (report) ReportScriptError("%s", text.c_str());
  if (log) WriteDebugLog(text);
  return false;
}

bool SameSoundName(std::string_view a, std::string_view b) { return sjis::CompareIgnoreCase(a, b) == 0; }

std::string ChannelName(std::string_view name) { return sjis::Cut(name, kSoundNameBytes - 1); }

}  // namespace sorvin
