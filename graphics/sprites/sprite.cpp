/*
 * A handle table owns the sprite records, while a doubly linked list through prev and next gives
 * their stacking order. CreateSprite enters a sprite in both and takes a use of the destination's
 * dirty grid; DestroySprite undoes all three. A record has to be unlinked before FreeRecord, or
 * its neighbours would point at freed memory. Linking and unlinking raise a version counter that
 * tells outside indexes to rebuild.
 */
#include "graphics/sprites/sprite.h"

#include "graphics/pages/dirty_grid.h"
#include "graphics/pages/dirty_sink.h"
#include "graphics/pages/page_store.h"
#include "graphics/sprites/sprite_step.h"
#include "host/env_file.h"
#include "host/handle_table.h"
#include "platform/clock.h"

namespace sorvin {
namespace {

HandleTable<TSprite>& Sprites() {
  static HandleTable<TSprite>* table = new HandleTable<TSprite>();  // outlives exit handlers
  return *table;
}

TSprite* g_head = nullptr;
TSprite* g_tail = nullptr;

uint64_t g_links_version = 1;

int32_t LiveClock() { return static_cast<int32_t>(NowMs()); }
SpriteClockFn g_clock = LiveClock;

// Where a neighbour is missing, g_head or g_tail is updated instead. s must be in the list: a
// record that isn't linked has two null links, and the assignments would then empty the whole
// list.
void Unlink(TSprite* s) {
  NoteSpriteLinksChanged();
  (s->prev ? s->prev->next : g_head) = s->next;
  (s->next ? s->next->prev : g_tail) = s->prev;
  s->prev = s->next = nullptr;
}

void InsertAbove(TSprite* s, TSprite* at) {  // at null: the top
  NoteSpriteLinksChanged();
  TSprite* above = at ? at->prev : nullptr;
  TSprite* below = at ? at : g_head;
  s->prev = above;
  s->next = below;
  (above ? above->next : g_head) = s;
  (below ? below->prev : g_tail) = s;
}

void InsertBelow(TSprite* s, TSprite* at) {  // at null: the bottom
  NoteSpriteLinksChanged();
  TSprite* above = at ? at : g_tail;
  TSprite* below = at ? at->next : nullptr;
  s->prev = above;
  s->next = below;
  (above ? above->next : g_head) = s;
  (below ? below->prev : g_tail) = s;
}

// Frees the record itself; the caller has unlinked it.
void FreeRecord(TSprite* s) {
  FreeTransformBuffer(s);
  Sprites().Remove(s->handle);
}

}  // namespace

bool SpriteShowsPage(const TSprite* s, THandle page) {
  if (s->source == page) return true;
  TPage* src = FindPage(s->source);
  return src && src->mask == page && GetMaskPage(src);
}

TSprite* SpriteListHead() { return g_head; }
TSprite* SpriteListTail() { return g_tail; }

TSprite* CreateSprite(TPage* source, int32_t sx, int32_t sy, int32_t w, int32_t h, TPage* destination) {
  if (!source || !destination) return nullptr;
  // The record is reached through the table once it owns it, so a refused insert can never
  // leave a pointer to a freed record.
  THandle handle = Sprites().Insert(std::make_unique<TSprite>());
  TSprite* s = Sprites().Find(handle);
  if (!s) return nullptr;
  s->handle = handle;
  s->source = source->handle;
  s->sx = s->sx0 = sx;
  s->sy = s->sy0 = sy;
  s->w = w;
  s->h = h;
  s->destination = destination->handle;
  // A new sprite is a group of its own until it is placed beside another one.
  s->group = s->handle;
  s->animation.capacity = kAnimationKeys;
  s->animation.start = s->alfa.start = SpriteNow();
  InsertAbove(s, nullptr);
  AddDirtyGridUse(destination);
  return s;
}

TSprite* FindSprite(THandle handle) { return Sprites().Find(handle); }

int IsPageShownBySprite(const TPage* page) {
  if (!page) return 0;
  for (TSprite* s = g_head; s; s = s->next)
    if (SpriteShowsPage(s, page->handle)) return 1;
  return 0;
}

void DestroySprite(TSprite* s) {
  // Looked up now because s is gone after FreeRecord, while the page may only be freed after that,
  // once s no longer counts as showing it.
  TPage* owned = s->owns_source ? FindPage(s->source) : nullptr;
  Unlink(s);
  DropDirtyGridUse(s->destination);
  FreeRecord(s);
  // Another sprite made on this page (ps_sprite_get_page) must not keep a freed source.
  if (owned && !IsPageShownBySprite(owned)) {
    // The mask is fetched while its owner still exists, and is freed only if freeing the owner
    // succeeded.
    TPage* mask = owned->ownsMask ? GetMaskPage(owned) : nullptr;
    if (FreePage(owned, false) == 0 && mask) FreePage(mask, false);
  }
}

void KeepAllSprites() {
  for (TSprite* s = g_head; s; s = s->next) s->keep = 1;
  KeepAllDirtyGrids();
}

void ResetSpritesAfterLoad() {
  for (TSprite* s = g_head; s;) {
    // Read ahead, since s may be freed below.
    TSprite* next = s->next;
    s->move.state = s->animation.state = s->alfa.state = 0;
    s->rotation.state = s->xtrack.state = s->ytrack.state = 0;
    s->hide = 0;
    s->x = s->y = 100000;
    if (s->transformable) s->bx = 100000 - s->bw / 2, s->by = 100000 - s->bh / 2;
    // A buffer made during the start-up pass is a kept page: free it, or it leaks every run.
    FreeTransformBuffer(s);
    if (!s->keep) {
      Unlink(s);
      DropDirtyGridUse(s->destination);
      FreeRecord(s);
    }
    s = next;
  }
  // Runs after the loop, when the removed sprites have given up their grid uses.
  FreeUnusedDirtyGrids();
  if (!FindDirtyGrid(GetFrontBuffer())) CreateFrontDirtyGrid(1);
  FreeUnkeptPages();
  SetUpdateLockCount(0);
}

void ReleaseSpriteAll() {
  // Grid uses are not dropped one by one because all grids are freed right after.
  while (g_head) {
    TSprite* s = g_head;
    Unlink(s);
    FreeRecord(s);
  }
  FreeAllDirtyGrids();
}

// Unless single is set, s goes below the whole run of neighbours that share other's group. With A
// and B in one group and C under them, placing s low to A puts it between B and C; with single it
// lands between A and B. Unlinking s first keeps the walk from stopping on s itself. Taking over
// other's group makes s part of that run; without other, s keeps its group.
void PlaceSpriteLow(TSprite* s, TSprite* other, bool single) {
  if (other == s) return;
  Unlink(s);
  if (!other) return InsertBelow(s, nullptr);
  TSprite* last = other;
  if (!single)
    while (last->next && last->next->group == last->group) last = last->next;
  InsertBelow(s, last);
  s->group = other->group;
}

// The mirror of PlaceSpriteLow: the walk goes toward the head, so s ends up above the run.
void PlaceSpriteHigh(TSprite* s, TSprite* other, bool single) {
  if (other == s) return;
  Unlink(s);
  if (!other) return InsertAbove(s, nullptr);
  TSprite* last = other;
  if (!single)
    while (last->prev && last->prev->group == last->group) last = last->prev;
  InsertAbove(s, last);
  s->group = other->group;
}

void MarkSpriteArea(const TSprite* s) {
  if (s->transformable && FindPage(s->buffer)) {
    MarkDirtyRect(FindPage(s->buffer), TPageRect{0, 0, s->bw, s->bh});
    return;
  }
  MarkDirtyRect(FindPage(s->source), TPageRect{s->sx, s->sy, s->w, s->h});
}

uint64_t SpriteLinksVersion() { return g_links_version; }
void NoteSpriteLinksChanged() { ++g_links_version; }

void SetSpriteClock(SpriteClockFn clock) { g_clock = clock ? clock : LiveClock; }
int32_t SpriteNow() { return g_clock(); }

int32_t SpriteClientWidth() { return GetEnvInt("CLIENT_WIDTH", 800); }
int32_t SpriteClientHeight() { return GetEnvInt("CLIENT_HEIGHT", 600); }

}  // namespace sorvin
