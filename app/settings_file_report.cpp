/*
 * Explains on one line why no settings file was found, judging only by what is on disk at that
 * moment. The reason is settled from the coarsest failure to the finest: a missing folder, a path
 * that is no folder, then the data sets inside. Spelling and case are taken from the disk, so the
 * user can match the text with what they see.
 */
#include "app/settings_file_report.h"

#include <filesystem>
#include <system_error>

#include "app/data_sets.h"
#include "platform/files.h"

namespace sorvin {
namespace {

constexpr const char* kDevelopmentSets[] = {"update", "fastdata"};

// "update12 .. update1, update": the order in which they are looked in.
std::string LookedIn(const std::string& base) {
  const std::vector<std::string> names = NumberedDataSetNames(base);
  // NumberedDataSetNames must give at least two names, the plain one last: with a single name,
  // size() - 2 would wrap to a huge index.
  return names.front() + " .. " + names[names.size() - 2] + ", " + names.back();
}

// The development sets the folder holds, as "update/" or "update.arc", spelt as on disk.
std::string SetsPresent(const std::string& folder) {
  std::string found;
  for (const HostDirEntry& e : ListHostDirectory(folder)) {
    for (const char* base : kDevelopmentSets) {
      for (const std::string& name : NumberedDataSetNames(base)) {
        // The kind must fit the name: a folder Update3 gives "Update3/" and a file update.ARC
        // gives "update.ARC", but a file named just "update" counts as neither.
        const bool dir = e.is_dir && HostNamesEqualIgnoringCase(e.name, name);
        const bool arc = e.is_file && HostNamesEqualIgnoringCase(e.name, name + ".arc");
        if (!dir && !arc) continue;
        found += (found.empty() ? "" : ", ") + e.name + (dir ? "/" : "");
      }
    }
  }
  return found;
}

std::string Reason(const std::string& folder, const std::string& settings_name) {
  std::error_code ec;
  // The error_code form does not throw; a path that can't be queried also comes out as "no such
  // folder".
  if (!std::filesystem::exists(folder, ec)) return "no such folder";
  if (!IsHostDirectory(folder)) return "not a folder";
  const std::string present = SetsPresent(folder);
  std::string reason = present.empty() ? "it holds none of these data sets" : "not in " + present;
  for (const HostDirEntry& e : ListHostDirectory(folder)) {
    // Added to either reason, because a data set can be present while the settings file lies
    // beside it.
    if (e.is_file && HostNamesEqualIgnoringCase(e.name, settings_name))
      reason += "; a loose " + e.name + " in the game folder is not read, it belongs inside \"update\"";
  }
  return reason;
}

}  // namespace

std::string DescribeMissingSettingsFile(const std::string& folder, const std::string& settings_name) {
  return "sorvexec: no \"" + settings_name + "\" for the game folder " + folder + " (" +
         Reason(folder, settings_name) + "); looked in the data sets " + LookedIn(kDevelopmentSets[0]) +
         " and " + LookedIn(kDevelopmentSets[1]) + ", each a folder or a .arc archive";
}

}  // namespace sorvin
