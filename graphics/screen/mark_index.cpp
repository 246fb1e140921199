#include "graphics/screen/mark_index.h"

#include <unordered_map>

#include "graphics/pages/page_store.h"

namespace sorvin {
namespace {

struct TMarkIndex {
  uint64_t sprite_version = 0, mask_version = 0;  // of the links it was made from; 0 = not made
  std::unordered_map<THandle, std::vector<TSprite*>> by_page;
  std::vector<TSprite*> none;
};

TMarkIndex& Index() {
  static TMarkIndex* index = new TMarkIndex();  // outlives exit handlers
  return *index;
}

void Link(TMarkIndex& index, THandle page, TSprite* s) {
  if (page == 0) return;
  std::vector<TSprite*>& list = index.by_page[page];
  if (list.empty() || list.back() != s) list.push_back(s);
}

// A superset of the sprites whose marking rule can fire for each page: the rule itself still
// decides, so an entry that no longer applies only costs its check.
void Make(TMarkIndex& index) {
  index.by_page.clear();
  for (TSprite* s = SpriteListHead(); s; s = s->next) {
    Link(index, s->source, s);
    Link(index, s->buffer, s);
    if (const TPage* src = FindPage(s->source)) Link(index, src->mask, s);
  }
  index.sprite_version = SpriteLinksVersion();
  index.mask_version = MaskLinksVersion();
}

}  // namespace

void RefreshMarkIndex() {
  TMarkIndex& index = Index();
  if (index.sprite_version != SpriteLinksVersion() || index.mask_version != MaskLinksVersion()) Make(index);
}

const std::vector<TSprite*>& SpritesLinkedTo(THandle page) {
  const TMarkIndex& index = Index();
  auto it = index.by_page.find(page);
  return it == index.by_page.end() ? index.none : it->second;
}

}  // namespace sorvin
