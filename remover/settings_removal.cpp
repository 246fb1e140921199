/*
 * Deletes the settings key made of two names from "install.env" and then its parent when that has
 * become empty. CheckName sorts both names before anything is deleted, so a refused name is
 * reported and a missing one ends the step silently. Failures are recorded by key text, successes
 * by the folder behind the key.
 */
#include "host/registry.h"
#include "platform/settings_key_prune.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "remover/removal_steps.h"

namespace sorvin {
namespace {

// kNone means there is no key to delete, which is normal; kRefuse means the name is there but must
// not be used, which the user gets to see.
enum class NameUse { kNone, kUse, kRefuse };

// An empty name would make the first level stand for the game's key, so every game's settings
// under it would go; separators and ".." could walk out of the store.
NameUse CheckName(std::string_view name) {
  if (name.empty() || name.starts_with("-")) return NameUse::kNone;
  // The "\" needs the CP932-aware search because it can be the second byte of a character; "/" and
  // "." cannot, so a plain search does for them. Any ".." counts, even inside "a..b".
  if (sjis::FindChar(name, '\\') != sjis::npos || name.find('/') != std::string_view::npos ||
      name.find("..") != std::string_view::npos) {
    return NameUse::kRefuse;
  }
  return NameUse::kUse;
}

std::string KeyText(const SettingsKey& key) {
  std::string text;
  for (const auto& part : key) {
    if (!text.empty()) text.push_back('\\');
    text.append(Cp932ToUtf8Lossy(part));
  }
  return text;
}

}  // namespace

void DeleteSettingsKeys(std::string_view reg_global, std::string_view reg_local, TRemovalReport& report) {
  NameUse global = CheckName(reg_global), local = CheckName(reg_local);
  SettingsKey key = EngineSettingsKey(reg_global, reg_local);
  // Refusal is tested before absence: "-" together with "a/b" is reported, not passed over.
  if (global == NameUse::kRefuse || local == NameUse::kRefuse) {
    report.Refused(KeyText(key), "settings names with separators or \"..\"");
    return;
  }
  if (global == NameUse::kNone || local == NameUse::kNone) return;
  auto folder = SettingsKeyFolder(key);
  // Existence has to be asked before the deletion, or a key that was never there would be listed
  // as removed. symlink_status also counts a link whose target is gone.
  bool existed = folder && std::filesystem::exists(std::filesystem::symlink_status(*folder));
  if (!DeleteKey(key)) {
    report.failed.push_back(KeyText(key) + ": could not be deleted");
    return;
  }
  if (existed) report.Removed(folder->string());
  // The parent's turn comes only after the key itself is gone. If it still holds other keys it
  // stays, and nothing is recorded.
  SettingsKey parent = EngineSettingsParentKey(reg_global);
  TKeyPruneResult pruned = DeleteKeyIfEmpty(parent);
  if (pruned == TKeyPruneResult::kRemoved) report.Removed(SettingsKeyFolder(parent)->string());
  if (pruned == TKeyPruneResult::kFailed) report.failed.push_back(KeyText(parent) + ": could not be deleted");
}

}  // namespace sorvin
