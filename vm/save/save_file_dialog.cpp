/*
 * Runs the file chooser for a save or a load and hands back a marked name that SaveHostPath
 * understands. For a save it first builds a proposed file name from the title and the local time.
 * The folder of the last choice is kept in a static and is where the next dialog starts, for saves
 * and loads alike.
 */
#include "vm/save/save_file_dialog.h"

#include <filesystem>

#include "host/input_state.h"
#include "platform/file_chooser.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "vm/save/save_paths.h"

namespace sorvin {
namespace {

std::string g_folder;

// Null means the character may stay as it is.
const char* FullWidth(char c) {
  switch (c) {
    case '\\':
      return Jp("￥");
    case '/':
      return Jp("／");
    case ':':
      return Jp("：");
    case ',':
      return Jp("，");
    case ';':
      return Jp("；");
    case '*':
      return Jp("＊");
    case '?':
      return Jp("？");
    case '\'':
      return Jp("”");
    case '<':
      return Jp("＜");
    case '>':
      return Jp("＞");
    case '|':
      return Jp("｜");
    default:
      return nullptr;
  }
}

}  // namespace

std::string ProposedSaveName(std::string_view title, const std::tm& when) {
  char date[96];
  // tm_year counts from 1900 and tm_mon from 0, so a tm_year of 124 prints as 24 and a tm_mon of 0
  // as 01.
  std::snprintf(date, sizeof date, Jp("（%02d年%02d月%02d日 %02d時%02d分）.sav"), when.tm_year % 100,
                when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min);
  const std::string whole = std::string(title) + date;
  std::string out;
  // Whole characters only: the trail byte of a double-byte character may be one of these.
  for (size_t i = 0; i < whole.size();) {
    const size_t n = sjis::CharLength(whole, i);
    // A CP932 character such as 95 5C has a backslash value as its second byte; testing only when
    // n is 1 keeps it whole.
    const char* wide = n == 1 ? FullWidth(whole[i]) : nullptr;
    out += wide ? std::string(wide) : whole.substr(i, n);
    i += n;
  }
  return out;
}

int32_t SaveFileDialog(std::string& path, bool save, std::string_view title) {
  if (g_folder.empty()) g_folder = SaveHostPath("savedata");
  FileChooserRequest r;
  r.title = save ? Jp("データに名前を指定してセーブ") : Jp("データの名前を指定してロード");
  r.folder = g_folder;
  r.extension = "sav";
  r.save = save;
  if (save) {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    r.proposed = Cp932ToUtf8Lossy(ProposedSaveName(title, t));
  }
  std::optional<std::string> chosen = ChooseFile(r);
  // Runs before the test for a choice, so a cancelled dialog resets the input too.
  ResetInput();
  // On cancel, both path and the remembered folder keep their old values.
  if (!chosen) return 1;
  g_folder = std::filesystem::path(*chosen).parent_path().string();
  path = ChosenSaveName(*chosen);
  return 0;
}

void ForgetSaveDialogFolder() { g_folder.clear(); }

}  // namespace sorvin
