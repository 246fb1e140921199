/*
 * Deletes the menu shortcuts, the desktop shortcut and the uninstall entry that belong to a title,
 * with every deletion going through the report's RemovePath. Names pass through CleanseFileName
 * before they become part of a path, and a name it rejects is not used.
 */
#include "platform/files.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "remover/removal_steps.h"

namespace sorvin {

void DeleteStartMenuShortcuts(const TRemovalPlaces& places, const TShortcutNames& names,
                              TRemovalReport& report) {
  auto title = CleanseFileName(names.title);
  if (!title) return;
  std::optional<std::string> group;
  if (!names.group.empty()) {
    group = CleanseFileName(names.group);
    // A group that is given but unusable ends the call; going on without it would aim at folders
    // directly under the menu root.
    if (!group) return;
  }
  bool readme = !names.readme_file.empty() && !names.readme_file.starts_with("-");
  auto readme_name = CleanseFileName(names.title + " " + names.readme_title);
  auto uninstall_name = CleanseFileName(names.title + Jp(" アンインストール"));
  for (const auto& root : places.menu_roots) {
    // With root "/m", group "G" and title "A" the main shortcut is "/m/G/A/A.desktop"; without a
    // group it is "/m/A/A.desktop".
    std::string group_folder = group ? JoinHostPath(root, *group) : root;
    std::string folder = JoinHostPath(group_folder, *title);
    report.RemovePath(JoinHostPath(folder, *title + ".desktop"), false);
    if (readme && readme_name) report.RemovePath(JoinHostPath(folder, *readme_name + ".desktop"), false);
    if (uninstall_name) report.RemovePath(JoinHostPath(folder, *uninstall_name + ".desktop"), false);
    // The order runs from the inside out: shortcuts, the title's folder, then the group folder
    // holding it. Without a group the next folder up is the menu root, which is left alone.
    report.RemovePath(folder, true);
    if (group) report.RemovePath(group_folder, true);
  }
}

void DeleteDesktopShortcut(const TRemovalPlaces& places, std::string_view title, TRemovalReport& report) {
  if (auto name = CleanseFileName(title))
    report.RemovePath(JoinHostPath(places.desktop_folder, *name + ".desktop"), false);
}

void DeleteUninstallEntry(const TRemovalPlaces& places, std::string_view title, TRemovalReport& report) {
  if (auto name = CleanseFileName("Tolvu" + std::string(title)))
    report.RemovePath(JoinHostPath(places.uninstall_folder, *name), false);
}

}  // namespace sorvin
