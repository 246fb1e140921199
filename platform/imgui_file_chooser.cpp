// The on-screen file chooser: the folder's subfolders and its files of the wanted extension, a
// name field, OK and Cancel; a right click or closing the window is Cancel.
#include <SDL.h>
#include <imgui.h>
#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/boxes.h"
#include "platform/file_chooser.h"
#include "platform/imgui_modal.h"
#include "platform/text_encoding.h"
#include "platform/window_screen.h"
#include "platform/window_sdl.h"

namespace sorvin {
namespace {

namespace fs = std::filesystem;

// Bare names in UTF-8 as shown, not paths; RunChooser joins them to the current folder.
struct Listing {
  std::vector<std::string> folders, files;
};

// The wanted extension has no dot and case does not matter: "png" fits ".PNG", as 4 == 3 + 1 and
// the rest compares equal. An empty one accepts every file.
bool HasExtension(const fs::path& p, const std::string& ext) {
  std::string e = p.extension().string();
  return ext.empty() || (e.size() == ext.size() + 1 && strcasecmp(e.c_str() + 1, ext.c_str()) == 0);
}

Listing List(const fs::path& folder, const std::string& ext) {
  Listing l;
  std::error_code ec;
  // A folder that cannot be read gives an empty listing instead of an exception. is_directory
  // writes ec as well, but increment sets it anew before the loop tests it, so one bad entry does
  // not end the listing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (it->is_directory(ec))
      l.folders.push_back(name);
    else if (HasExtension(it->path(), ext))
      l.files.push_back(name);
  }
  // Plain byte order: "B" comes before "a".
  std::sort(l.folders.begin(), l.folders.end());
  std::sort(l.files.begin(), l.files.end());
  return l;
}

// Climbs to the nearest folder that exists: "/data/gone/save" becomes "/data" when only that is
// there. The comparison with the parent stops the climb at the root.
fs::path StartFolder(const std::string& folder) {
  std::error_code ec;
  fs::path p = folder.empty() ? fs::current_path(ec) : fs::path(folder);
  while (!p.empty() && !fs::is_directory(p, ec) && p.has_parent_path() && p.parent_path() != p)
    p = p.parent_path();
  return p;
}

bool ConfirmOverwrite(const fs::path& path, const std::string& title) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return true;
  // Box texts are CP932, so the file name is converted while the title, CP932 already, goes in
  // unchanged.
  BoxRequest ask{title,
                 Utf8ToCp932Lossy(path.filename().string()) + Jp(" は既に存在します。\n上書きしますか?"),
                 BoxButtons::kYesNo, BoxIcon::kExclamation};
  return ShowBox(ask) == BoxAnswer::kYes;
}

// `shown` is false when there was no screen to show it on.
std::optional<std::string> RunChooser(const FileChooserRequest& r, bool* shown) {
  fs::path folder = StartFolder(r.folder);
  Listing listing = List(folder, r.extension);
  std::string name = r.proposed;
  // The name is a fixed buffer for InputText: 1023 bytes and a terminator.
  name.resize(1024, '\0');
  const std::string caption = Cp932ToUtf8Lossy(r.title);
  std::optional<std::string> chosen;
  bool cancelled = false;
  const ModalOutcome outcome = RunModalPanel(caption, [&](bool fill, float* w, float* h) {
    PlaceModalPanel(fill);
    ImGui::Begin((caption + "###sorvin_chooser").c_str(), nullptr, ModalPanelFlags(fill));
    ImGui::TextUnformatted(folder.string().c_str());
    ImGui::BeginChild("##entries", ImVec2(460, 220), true);
    // A click only notes the new folder here. Replacing the listing at once would pull the vectors
    // from under the loops that run over them.
    fs::path next;
    // At the root there is no parent to offer.
    if (folder.has_parent_path() && folder.parent_path() != folder && ImGui::Selectable("[..]"))
      next = folder.parent_path();
    for (const std::string& f : listing.folders)
      if (ImGui::Selectable(("[" + f + "]").c_str())) next = folder / f;
    for (const std::string& f : listing.files)
      if (ImGui::Selectable(f.c_str())) {
        // Clicking a file only fills the name field, padded back to the full buffer size; OK or
        // Enter still has to confirm it.
        std::string picked = f;
        picked.resize(1024, '\0');
        name = picked;
      }
    ImGui::EndChild();
    if (!next.empty()) {
      folder = next;
      listing = List(folder, r.extension);
    }
    ImGui::SetNextItemWidth(460);
    bool entered = ImGui::InputText("##name", name.data(), name.size(), ImGuiInputTextFlags_EnterReturnsTrue);
    bool ok = ImGui::Button("OK", ImVec2(110, 0)) || entered;
    ImGui::SameLine();
    cancelled = ImGui::Button("キャンセル", ImVec2(110, 0)) || ImGui::IsMouseClicked(ImGuiMouseButton_Right);
    *w = ImGui::GetWindowSize().x;
    *h = ImGui::GetWindowSize().y;
    ImGui::End();
    // ConfirmOverwrite may put up a box from inside this callback, after the chooser's own ImGui
    // window has been ended.
    if (ok) {
      // Built from c_str so that the copy stops at the first zero and leaves the padding behind.
      std::string typed(name.c_str());
      if (!typed.empty()) {
        // If the right side is an absolute path, the join drops the folder shown and takes that
        // path alone.
        fs::path path = folder / WithDefaultExtension(typed, r.extension);
        // A refused overwrite leaves chosen empty, and so does an empty name, so the chooser stays
        // open for another try.
        if (!r.save || ConfirmOverwrite(path, r.title)) chosen = path.string();
      }
    }
    return chosen.has_value() || cancelled;
  });
  *shown = outcome != ModalOutcome::kNoScreen;
  // Empty after Cancel and also without a screen; only *shown tells the two apart.
  return chosen;
}

class ScreenChooser : public FileChooserBackend {
 public:
  explicit ScreenChooser(FileChooserBackend& fallback) : fallback_(fallback) {}
  std::optional<std::string> Choose(const FileChooserRequest& r) override {
    if (IsDummyVideoDriver()) return fallback_.Choose(r);
    bool shown = false;
    std::optional<std::string> out = RunChooser(r, &shown);
    // A cancelled chooser is a final answer; the fallback is asked only if nothing was shown.
    return shown ? out : fallback_.Choose(r);
  }

 private:
  FileChooserBackend& fallback_;
};

}  // namespace

void InstallScreenFileChooser() {
  // Takes the current backend as fallback before replacing it; a repeated call reuses the same
  // object, so it cannot wrap itself.
  static ScreenChooser chooser(GetFileChooserBackend());
  SetFileChooserBackend(&chooser);
}

}  // namespace sorvin
