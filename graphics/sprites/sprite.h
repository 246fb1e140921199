// Sprites: retained pictures showing a rectangle of a source page on a destination page, with
// movement, frame animation, transparency, rotation and scale tracks. Sprite handles come from
// the page store's namespace; pages are held by handle and looked up on every use, so a sprite
// whose page was freed shows nothing instead of reading freed memory. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/pages/page.h"

namespace sorvin {

// value: a frame, a transparency, or a scale as IEEE single bits; ms < 0 stops the track.
struct TSpriteKey {
  int32_t value = 0;
  int32_t ms = 0;
};

constexpr int kAnimationKeys = 64;  // of 65 slots
constexpr int kTrackKeys = 32;

struct TKeyTrack {
  int32_t state = 0;  // 0 stopped, 1 first pass, 2 repeating
  int32_t start = 0;  // VM clock when the current key began
  int32_t duration = 0;
  int32_t index = -1;
  int32_t count = 0;
  int32_t previous = 0;  // the value of the key left last (float bits on scale tracks)
  int32_t capacity = kTrackKeys;
  std::array<TSpriteKey, kAnimationKeys + 1> keys{};
};

struct TMoveTrack {
  int32_t state = 0;  // 0 idle, 1 moving, 2 arrived
  int32_t start = 0, duration = 0;
  int32_t x0 = 0, y0 = 0, dx = 0, dy = 0;
};

struct TRotation {
  int32_t state = 0;  // 0 still, 1 turning to the target, 2 turning on
  float angle = 0, from = 0, to = 0;
  int32_t start = 0, duration = 0;
};

struct TSprite {
  THandle handle = 0;
  THandle source = 0;
  int32_t sx = 0, sy = 0, w = 0, h = 0;
  THandle destination = 0;
  int32_t x = 100000, y = 100000;  // top-left; the centre of a transformable sprite
  int32_t owns_source = 0;
  int32_t sx0 = 0, sy0 = 0;
  int32_t transparency = 0;  // 0 opaque .. 255 not drawn
  THandle group = 0;
  int32_t hide = 0;  // below 0 hidden
  int32_t changed = 0;
  TMoveTrack move;
  TKeyTrack animation;
  TKeyTrack alfa;
  int32_t transformable = 0;
  THandle buffer = 0;
  int32_t buffer_time = 0;  // 0: rebuild at the next step
  int32_t bw = 0, bh = 0, bx = 0, by = 0;
  TRotation rotation;
  float xscale = 1.0f, yscale = 1.0f;
  TKeyTrack xtrack, ytrack;
  int32_t keep = 0;
  TSprite* prev = nullptr;  // toward the top (head)
  TSprite* next = nullptr;  // toward the bottom (tail)
};

// The list: head is the top sprite (drawn last), tail the bottom one.
TSprite* SpriteListHead();
TSprite* SpriteListTail();

// A new sprite at the top; its destination's grid gains a use. Null pages give null.
TSprite* CreateSprite(TPage* source, int32_t sx, int32_t sy, int32_t w, int32_t h, TPage* destination);
TSprite* FindSprite(THandle handle);

// True when the sprite's source page, or that page's live mask page, is the page.
bool SpriteShowsPage(const TSprite* s, THandle page);
// 1 when a live sprite's source page (or that page's mask) is the page.
int IsPageShownBySprite(const TPage* page);

// Unlinks the sprite, drops its grid use and frees it with its transform buffer. The owned
// source page is freed unless another sprite still shows it.
void DestroySprite(TSprite* s);

void KeepAllSprites();
void ResetSpritesAfterLoad();
void ReleaseSpriteAll();

// List placement. Without `other`: to the bottom or the top. Placing relative to itself only
// leaves the sprite where it is.
void PlaceSpriteLow(TSprite* s, TSprite* other, bool single);
void PlaceSpriteHigh(TSprite* s, TSprite* other, bool single);

// The area the built-ins mark: the source rectangle on the source page, or the transform
// buffer on itself.
void MarkSpriteArea(const TSprite* s);

// Changes whenever a sprite joins or leaves the list or its transform buffer changes, so that
// an index of which sprites show which page knows when it must be made again.
uint64_t SpriteLinksVersion();
void NoteSpriteLinksChanged();

// The VM clock for the tracks; start-up installs the interpreter's. Default: the live clock.
using SpriteClockFn = int32_t (*)();
void SetSpriteClock(SpriteClockFn clock);
int32_t SpriteNow();

// CLIENT_WIDTH and CLIENT_HEIGHT, which clip transform buffers.
int32_t SpriteClientWidth();
int32_t SpriteClientHeight();

}  // namespace sorvin
