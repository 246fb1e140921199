/*
 * Fetches the uninstaller's values from the env reader through fixed-size buffers and supplies a
 * default for each key. Four of them go through Kept, which remembers the first non-empty answer;
 * the rest ask the reader again on each call.
 */
#include "remover/install_keys.h"

#include <string_view>

#include "host/env_file.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

// The key views string literals, so it needs no storage of its own.
struct KeptKey {
  std::string_view key;
  std::string value;  // empty until read
};

KeptKey g_reg_global{"REG_GLOBAL", {}};
KeptKey g_reg_local{"REG_LOCAL", {}};
KeptKey g_ini_file{"INI_FILE", {}};
KeptKey g_ini_section{"INI_SECTION", {}};

std::string EnvText(std::string_view key, size_t size, std::string_view default_value) {
  std::string buffer(size, '\0');
  GetEnvString(key, buffer.data(), buffer.size(), default_value);
  // The text ends at the first NUL, which must lie inside the buffer; a size of 128 therefore
  // leaves at most 127 bytes of text.
  buffer.resize(buffer.find('\0'));
  return buffer;
}

// Read when the kept value is empty, so an empty value in the file is looked up again.
std::string Kept(KeptKey& k) {
  // The default "-" is not empty, so a missing key is remembered after one lookup.
  if (k.value.empty()) k.value = EnvText(k.key, 128, "-");
  return k.value;
}

}  // namespace

std::string GetInstallRegGlobal() { return Kept(g_reg_global); }
std::string GetInstallRegLocal() { return Kept(g_reg_local); }
std::string GetInstallIniFile() { return Kept(g_ini_file); }
std::string GetInstallIniSection() { return Kept(g_ini_section); }

std::string GetInstallTitleBar() { return EnvText("TITLEBAR", 128, Jp("ＳＯＲＶＩＮ アプリケーション")); }
std::string GetInstallTitleFolder() { return GetInstallTitleBar(); }
std::string GetInstallGroup() { return EnvText("INST_GROUP", 128, ""); }
std::string GetInstallParentFolder() { return EnvText("INSTFOL", 128, ""); }

std::string GetInstallReadmeButton() { return EnvText("INSTREADME", 128, ""); }
std::string GetInstallReadmeButtonFile() { return EnvText("INSTREADMEFL", 128, "readme.txt"); }
std::string GetInstallReadmeTitle() { return EnvText("INSTREADME", 260, Jp("お読みください")); }
// Shares its key with the readme button's file but falls back to HELP_FILE. With neither key set,
// the button's file is "readme.txt" while this one is empty, which means no readme shortcut.
std::string GetInstallReadmeFile() { return EnvText("INSTREADMEFL", 260, EnvText("HELP_FILE", 260, "")); }

std::string GetRemovalTitle() { return GetInstallTitleBar() + Jp(" アンインストール"); }

void ResetInstallKeysForTesting() {
  for (KeptKey* k : {&g_reg_global, &g_reg_local, &g_ini_file, &g_ini_section}) k->value.clear();
}

}  // namespace sorvin
