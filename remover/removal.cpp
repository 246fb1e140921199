/*
 * Empties the install folder and clears what belongs to it elsewhere, with the tests of the folder
 * and the confirmation ahead of the first deletion. The settings and lists are already in memory,
 * so "install.env" itself can be among the first files to go. The steps add their outcomes to one
 * report, from which the closing error box takes its list. The folders come last because they can
 * only be removed once empty.
 */
#include "remover/removal.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/files.h"
#include "platform/text_encoding.h"
#include "remover/install_folder.h"
#include "remover/install_keys.h"
#include "remover/jp_format.h"
#include "remover/removal_steps.h"

namespace sorvin {
namespace {

// The files every install carries besides those "[delfiles]" lists.
constexpr const char* kInstallerFiles[] = {"install.arc", "install.env", "insttscr.qvt", "*.gid"};

// A path without "/" comes back whole, because npos + 1 wraps to 0.
std::string Basename(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// A path with no CP932 form is shown in its UTF-8 bytes rather than not at all.
std::string Cp932OrAsIs(const std::string& utf8) { return Utf8ToCp932(utf8).value_or(utf8); }

// INSTFOL names the folder that holds the install folder; it goes with it when they match.
bool ParentMatches(const std::string& install_folder, const std::string& parent_folder_cp932) {
  if (parent_folder_cp932.empty()) return false;
  auto name = EngineToHostPath(parent_folder_cp932);
  if (!name) return false;
  // The leading "/" makes the match cover whole folder names: for "/home/u/Maker/Game" the parent
  // ends with "/Maker" and matches "Maker", while "/home/u/OldMaker" would not. The size test
  // turns down a parent that is nothing but the tail, such as "/Maker" directly below the root.
  std::string parent = HostFolderOf(install_folder), tail = "/" + *name;
  return parent.size() > tail.size() && parent.ends_with(tail);
}

// Last: the program's own file (Linux lets a running program be unlinked), then the folder and
// the parent named by INSTFOL, each only when empty.
void DeleteOwnFiles(TInstallFolder& folder, const TRemovalPlaces& places, bool remove_parent,
                    TRemovalReport& report) {
  folder.DeleteOwnFile(Basename(places.program_path), report);
  std::error_code ec;
  // The start made the install folder current, so the process steps out of it before it is
  // deleted. When the comparison fails with an error it counts as false and the step is left out.
  if (std::filesystem::equivalent(std::filesystem::current_path(ec), places.install_folder, ec)) {
    if (::chdir("/") != 0) report.Failed("/", errno);
  }
  // The install folder goes before its parent, which could not be empty otherwise. RemovePath
  // leaves a folder that still holds something, so a parent shared with other installs stays.
  report.RemovePath(places.install_folder, true);
  if (remove_parent) report.RemovePath(HostFolderOf(places.install_folder), true);
}

}  // namespace

TRemovalSettings LoadRemovalSettings() {
  TRemovalSettings s;
  s.reg_global = GetInstallRegGlobal();
  s.reg_local = GetInstallRegLocal();
  s.ini_file = GetInstallIniFile();
  s.ini_section = GetInstallIniSection();
  s.title = GetInstallTitleBar();
  s.group = GetInstallGroup();
  s.parent_folder = GetInstallParentFolder();
  s.readme_title = GetInstallReadmeTitle();
  s.readme_file = GetInstallReadmeFile();
  return s;
}

bool CheckAdministratorRights(const std::string& install_folder) {
  // Deleting an entry needs write permission on the folder that holds it: the files need it on the
  // install folder, and the install folder needs it on its parent.
  return ::access(install_folder.c_str(), W_OK) == 0 &&
         ::access(HostFolderOf(install_folder).c_str(), W_OK) == 0;
}

int32_t RunRemoval(const TRemovalPlaces& places, const TRemovalSettings& settings,
                   const TInstallSections& sections, RemovalUi& ui, TRemovalReport& report) {
  if (places.install_folder.empty()) {
    ui.Error(Jp("インストール先ディレクトリが不明です。"));
    return -1;
  }
  // The root, a top-level folder or the home folder is never an install folder to empty.
  if (IsForbiddenInstallFolder(places.install_folder, places.home)) {
    ui.Error(Jp("インストール先の特定に失敗しました"));
    return 0;
  }
  if (!CheckAdministratorRights(places.install_folder)) {
    ui.Error(Jp("インストールにはAdministrator権限が必要です。"));
    return -1;
  }
  std::string shown_folder = Cp932OrAsIs(places.install_folder);
  // The optional carries two answers: no value means not confirmed, while a value of false means
  // go on but keep the saves. The test below therefore asks for presence, not for the value.
  std::optional<bool> user_files = ui.Confirm(shown_folder);
  if (!user_files) {
    ui.Error(Jp("アンインストールを中止しました"));
    return -1;
  }
  TInstallFolder folder(places.install_folder);
  if (!folder.ok()) {
    ui.Error(Jp("インストール先ディレクトリが不明です。"));
    return -1;
  }
  for (const char* name : kInstallerFiles) folder.DeleteEntry(name, report);
  for (const auto& entry : sections.delfiles) folder.DeleteEntry(entry, report);
  if (*user_files) {
    for (const auto& entry : sections.delfiles_user) folder.DeleteEntry(entry, report);
  }
  DeleteSettingsKeys(settings.reg_global, settings.reg_local, report);
  DeleteStartMenuShortcuts(
      places, {settings.title, settings.group, settings.readme_title, settings.readme_file}, report);
  DeleteDesktopShortcut(places, settings.title, report);
  if (!settings.ini_file.starts_with("-"))
    RemoveIniSection(places, settings.ini_file, settings.ini_section, report);
  // Taken after both lists have run, since what remains now decides the message and whether the
  // parent may be removed. With leftovers remove_parent stays false, and DeleteOwnFiles finds the
  // folder not empty and leaves it.
  std::vector<std::string> left = folder.Leftovers(Basename(places.program_path));
  bool remove_parent = false;
  for (const auto& name : left) report.kept.push_back(JoinHostPath(places.install_folder, name));
  if (!left.empty()) {
    ui.Info(FormatJp("フォルダ[%s]にはユーザファイルが残っています。", shown_folder));
  } else {
    remove_parent = ParentMatches(places.install_folder, settings.parent_folder);
  }
  DeleteUninstallEntry(places, settings.title, report);
  DeleteOwnFiles(folder, places, remove_parent, report);
  std::fputs(report.Text().c_str(), stderr);
  // What could not be removed is said, never passed over as a finished removal.
  if (!report.failed.empty() || !report.refused.empty()) {
    // Files in report.kept are not listed here; the message about user files has already covered
    // them.
    std::string list;
    for (const auto& line : report.failed) list += "\n" + line;
    for (const auto& line : report.refused) list += "\n" + line;
    ui.Error(Jp("次のものは削除されませんでした。") + Cp932OrAsIs(list));
  }
  ui.Info(Jp("アンインストールを終了します"));
  // The result is 0 even when some items failed, so the dialog ends; a caller that needs to know
  // looks into the report.
  return 0;
}

}  // namespace sorvin
