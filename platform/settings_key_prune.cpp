/*
 * Deletes a key's folder only after looking through its entries. Nothing is touched until that
 * scan has passed; then the values file goes first, because a folder must be empty to be removed.
 */
#include "platform/settings_key_prune.h"

#include <string>
#include <system_error>

#include "platform/atomic_file.h"

namespace sorvin {
namespace {

namespace fs = std::filesystem;

// The store's per-key values file: the one name inside a key folder that begins with '@'
// (key components are encoded without it).
constexpr const char* kValuesFile = "@values";

bool HoldsNoValue(const fs::path& values_file) {
  std::string content;
  // A file that cannot be read counts as holding values, so it is kept.
  if (!ReadWholeFile(values_file, content)) return false;
  return content.find_first_not_of('\n') == std::string::npos;
}

}  // namespace

TKeyPruneResult DeleteKeyIfEmpty(const SettingsKey& key) {
  auto folder = SettingsKeyFolder(key);
  if (!folder) return TKeyPruneResult::kFailed;
  std::error_code ec;
  // symlink_status does not follow links, so a link in the folder's place gives kFailed and its
  // target is left alone.
  if (!fs::is_directory(fs::symlink_status(*folder, ec))) {
    return fs::exists(fs::symlink_status(*folder, ec)) ? TKeyPruneResult::kFailed : TKeyPruneResult::kMissing;
  }
  bool values_file = false;
  for (const auto& entry : fs::directory_iterator(*folder, ec)) {
    if (entry.path().filename() != kValuesFile || !HoldsNoValue(entry.path()))
      return TKeyPruneResult::kNotEmpty;
    values_file = true;
  }
  // A folder that cannot be opened yields no entries; only ec tells it from an empty one.
  if (ec) return TKeyPruneResult::kFailed;
  if (values_file && !fs::remove(*folder / kValuesFile, ec)) return TKeyPruneResult::kFailed;
  // This remove is not recursive: an entry added since the scan makes it fail instead of being
  // deleted.
  return fs::remove(*folder, ec) ? TKeyPruneResult::kRemoved : TKeyPruneResult::kFailed;
}

}  // namespace sorvin
