/*
 * Finds a font file by its engine name, hands it to the platform as an application font and
 * remembers its host path until the fonts are cleared together.
 */
#include "graphics/text/font_files.h"

#include "platform/files.h"
#include "platform/fonts/raster_font.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {

// Holds only paths the platform accepted; loading a file twice lists it twice.
std::vector<std::string> g_files;

std::optional<std::string> ExistingFile(const std::string& engine_name) {
  std::optional<std::string> host = EngineToHostPath(engine_name);
  if (!host) return std::nullopt;
  std::optional<std::string> found = ResolveHostPathIgnoringCase(*host);
  if (!found || !IsHostFile(*found)) return std::nullopt;
  return found;
}

}  // namespace

TLoadFontResult LoadFontFile(std::string_view name) {
  const std::string given = sjis::Cut(name, 259);
  std::optional<std::string> path = ExistingFile(given);
  // The prefix can push a long name past the limit, so the joined name is cut again.
  if (!path) path = ExistingFile(sjis::Cut("font\\" + given, 259));
  if (!path) return TLoadFontResult::kMissing;
  if (!fonts::AddAppFontFile(*path)) return TLoadFontResult::kNotAFont;
  g_files.push_back(*path);
  return TLoadFontResult::kAdded;
}

void RemoveFont() {
  // The platform is asked to clear its fonts only when this code has added one.
  if (!g_files.empty()) fonts::ClearAppFonts();
  g_files.clear();
}

const std::vector<std::string>& LoadedFontFiles() { return g_files; }

}  // namespace sorvin
