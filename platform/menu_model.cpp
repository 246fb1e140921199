/*
 * Keeps the menu tree and finds, changes or removes its commands by id through recursive searches.
 * A change that takes effect raises the version, while a call that changes nothing leaves it
 * alone, so no needless redraw follows. The free functions build the nodes that Load takes over.
 */
#include "platform/menu_model.h"

#include <algorithm>

#include "platform/sjis.h"

namespace sorvin {
namespace {

MenuNode* FindIn(std::vector<MenuNode>& nodes, uint32_t id) {
  for (MenuNode& n : nodes) {
    if (n.kind == MenuNode::Kind::kCommand && n.id == id) return &n;
    if (MenuNode* found = FindIn(n.children, id)) return found;
  }
  return nullptr;
}

// Looks through a whole level before descending and removes one node per call. It returns right
// after the erase, as that invalidates iterators into the list.
bool DeleteIn(std::vector<MenuNode>& nodes, uint32_t id) {
  auto it = std::find_if(nodes.begin(), nodes.end(), [id](const MenuNode& n) {
    return n.kind == MenuNode::Kind::kCommand && n.id == id;
  });
  if (it != nodes.end()) {
    nodes.erase(it);
    return true;
  }
  for (MenuNode& n : nodes)
    if (DeleteIn(n.children, id)) return true;
  return false;
}

}  // namespace

void Menu::Load(std::vector<MenuNode> bar) {
  bar_ = std::move(bar);
  ++version_;
}

// Id 0 belongs to popups and separators, so it is refused before the search.
MenuNode* Menu::FindMutable(uint32_t id) { return id ? FindIn(bar_, id) : nullptr; }

const MenuNode* Menu::Find(uint32_t id) const { return const_cast<Menu*>(this)->FindMutable(id); }

void Menu::Delete(uint32_t id) {
  if (id && DeleteIn(bar_, id)) ++version_;
}

void Menu::SetEnabled(uint32_t id, bool enabled) {
  MenuNode* n = FindMutable(id);
  if (!n || n->enabled == enabled) return;
  n->enabled = enabled;
  ++version_;
}

void Menu::SetChecked(uint32_t id, bool checked) {
  MenuNode* n = FindMutable(id);
  if (!n || n->checked == checked) return;
  n->checked = checked;
  ++version_;
}

MenuNode MenuCommand(uint32_t id, const std::string& label) {
  MenuNode n;
  n.id = id;
  // "Quit\tF4" splits at index 4 into "Quit" and "F4"; without a tab the shortcut stays empty.
  size_t tab = sjis::FindChar(label, '\t');
  n.label_cp932 = label.substr(0, tab);
  if (tab != sjis::npos) n.shortcut = label.substr(tab + 1);
  return n;
}

MenuNode MenuPopup(const std::string& label, std::vector<MenuNode> children) {
  MenuNode n;
  n.kind = MenuNode::Kind::kPopup;
  n.label_cp932 = label;
  n.children = std::move(children);
  return n;
}

MenuNode MenuSeparator() {
  MenuNode n;
  n.kind = MenuNode::Kind::kSeparator;
  return n;
}

}  // namespace sorvin
