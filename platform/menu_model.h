// The menu bar as plain data: items by command id with CP932 labels, shortcut texts, enabled and
// checked flags, and nested popups. The engine only loads a fixed layout and then deletes, greys
// and checks items by id; the screen window draws whatever the model holds. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sorvin {

struct MenuNode {
  enum class Kind { kCommand, kPopup, kSeparator };
  Kind kind = Kind::kCommand;
  uint32_t id = 0;          // command id; 0 for popups and separators
  std::string label_cp932;  // the text before the tab, with its "&" mnemonic
  std::string shortcut;     // the text after the tab ("F4", "Alt+Enter"), ASCII
  bool enabled = true;
  bool checked = false;
  std::vector<MenuNode> children;  // popups only
};

class Menu {
 public:
  // Replaces the whole bar.
  void Load(std::vector<MenuNode> bar);
  const std::vector<MenuNode>& bar() const { return bar_; }

  // All by command id, searched through every popup; an id the bar lacks is a silent no-op.
  void Delete(uint32_t id);
  void SetEnabled(uint32_t id, bool enabled);
  void SetChecked(uint32_t id, bool checked);
  const MenuNode* Find(uint32_t id) const;

  // Grows at every change, so a drawer can tell that the bar must be drawn again.
  uint32_t version() const { return version_; }

 private:
  MenuNode* FindMutable(uint32_t id);
  std::vector<MenuNode> bar_;
  uint32_t version_ = 1;
};

// A command item: "label\tshortcut" is split at the tab.
MenuNode MenuCommand(uint32_t id, const std::string& label_cp932);
MenuNode MenuPopup(const std::string& label_cp932, std::vector<MenuNode> children);
MenuNode MenuSeparator();

}  // namespace sorvin
