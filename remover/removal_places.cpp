/*
 * Works out the folders a removal touches and judges names and folders before they are used.
 * FindRemovalPlaces starts from the program's path and the environment and falls back to the usual
 * XDG defaults where a variable is missing or relative. CleanseFileName and
 * IsForbiddenInstallFolder are the gates: when a name or path cannot be resolved, the first gives
 * no name and the second forbids the folder.
 */
#include "remover/removal_places.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> AbsoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v || v[0] != '/') return std::nullopt;  // relative values are ignored, as XDG asks
  return std::string(v);
}

std::string HomeFolder() {
  if (auto home = AbsoluteEnv("HOME")) return *home;
  // The user database is asked only when HOME is missing or relative; an empty result means that
  // no home is known.
  const passwd* pw = ::getpwuid(::getuid());
  return pw && pw->pw_dir && pw->pw_dir[0] == '/' ? std::string(pw->pw_dir) : std::string();
}

std::string Unquoted(std::string_view v) {
  // The size test keeps a lone quote from counting as both ends, where size() - 2 would wrap
  // around.
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  return std::string(v);
}

}  // namespace

std::string HostFolderOf(const std::string& path) {
  size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return std::string();
  return cut == 0 ? std::string("/") : path.substr(0, cut);
}

std::string OwnProgramPath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

TRemovalPlaces FindRemovalPlaces(const std::string& program_path) {
  TRemovalPlaces places;
  places.program_path = program_path;
  // A program path without "/" gives an empty folder here, which RunRemoval turns down.
  places.install_folder = HostFolderOf(program_path);
  places.home = HomeFolder();
  std::string data_home = AbsoluteEnv("XDG_DATA_HOME").value_or(places.home + "/.local/share");
  std::string config_home = AbsoluteEnv("XDG_CONFIG_HOME").value_or(places.home + "/.config");
  places.menu_roots.push_back(data_home + "/applications");
  // The effective user counts: only a run as root also looks into the system-wide menu.
  if (::geteuid() == 0) places.menu_roots.push_back("/usr/share/applications");
  std::string user_dirs;
  ReadWholeFile(config_home + "/user-dirs.dirs", user_dirs);
  // If the file gave no text or names no usable folder, "Desktop" below the home folder is taken.
  places.desktop_folder = ParseDesktopDir(user_dirs, places.home).value_or(places.home + "/Desktop");
  places.uninstall_folder = data_home + "/sorvin/uninstall";
  places.ini_folder = config_home + "/sorvin/ini";
  return places;
}

std::optional<std::string> ParseDesktopDir(std::string_view user_dirs, const std::string& home) {
  std::optional<std::string> found;
  size_t pos = 0;
  while (pos < user_dirs.size()) {
    size_t end = user_dirs.find('\n', pos);
    if (end == std::string_view::npos) end = user_dirs.size();
    std::string_view line = user_dirs.substr(pos, end - pos);
    // For a last line without a line break this passes the end of the text and so ends the loop.
    pos = end + 1;
    constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
    if (!line.starts_with(kKey)) continue;
    std::string value = Unquoted(line.substr(kKey.size()));
    if (value.starts_with("$HOME/") || value == "$HOME") {
      // "$HOME" is five characters long, so "$HOME/Desk" with the home "/home/u" gives
      // "/home/u/Desk". The search goes on after a hit: the last usable line wins, and a later
      // relative value does not undo an earlier one.
      found = home + value.substr(5);
    } else if (value.starts_with("/")) {
      found = value;
    }
  }
  return found;
}

std::optional<std::string> CleanseFileName(std::string_view name_cp932) {
  // In CP932 the byte of "\" can also be the second half of a character, as in 表 (95 5C), so the
  // replacing is left to the sjis helpers. A name like "../x" becomes ".._x", a single name that
  // no longer climbs.
  std::string name = sjis::ReplaceChar(sjis::ReplaceChar(name_cp932, '/', '_'), '\\', '_');
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  auto host = Cp932ToUtf8(name);
  // A NUL inside the name would cut the path short once it is handed on as a C string.
  if (!host || host->find('\0') != std::string::npos) return std::nullopt;
  return host;
}

bool IsForbiddenInstallFolder(const std::string& folder, const std::string& home) {
  std::error_code ec;
  // Links and ".." are resolved first, so the folder is judged by where it really lies. A path
  // that cannot be resolved counts as forbidden.
  fs::path canonical = fs::weakly_canonical(folder, ec);
  if (ec || canonical.empty() || !canonical.is_absolute()) return true;
  // The root counts as one part: "/" has 1, "/x" has 2, and "/x/y" with 3 is the shortest path let
  // through.
  if (std::distance(canonical.begin(), canonical.end()) <= 2) return true;  // "/" and "/x"
  return !home.empty() && fs::equivalent(canonical, home, ec);
}

}  // namespace sorvin
