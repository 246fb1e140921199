/*
 * Brings a sprite's tracks up to the clock and turns the differences into dirty marks or a rebuild
 * request. StepSprite clears changed, then runs move, animation and alfa; only transformable
 * sprites go on to rotation and scale. Those set buffer_time to 0, and the rebuild comes last so
 * that several changes cost one rebuild. AdvanceKeyTrack picks the current key for animation, alfa
 * and scale, and the step functions derive the value from it.
 */
#include "graphics/sprites/sprite_step.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "graphics/pages/dirty_sink.h"
#include "graphics/pages/page_store.h"
#include "platform/clock_diff.h"

namespace sorvin {
namespace {

constexpr int kMaxKeysPerStep = 100;

int32_t ClockMinus(int32_t now, int64_t e) {
  return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(e));
}

float Bits(int32_t v) { return std::bit_cast<float>(v); }

void StepAnimation(TSprite* s, int32_t now) {
  TKeyTrack& t = s->animation;
  if (t.state == 0 || t.count == 0) return;
  int32_t before = t.index >= 0 ? t.keys[t.index].value : 0;
  bool had_key = t.index >= 0;
  bool entered = false;
  AdvanceKeyTrack(t, now, &entered);
  if (!entered || t.index < 0) return;
  int32_t frame = t.keys[t.index].value;
  // Without had_key, a first key showing frame 0 would equal the default of before and be skipped.
  if (had_key && frame == before) return;
  FrameSourcePosition(s, frame, &s->sx, &s->sy);
  s->buffer_time = 0;
  // Already 1 when the move acted in this step, so the area is marked or a rebuild is due.
  if (s->changed) return;
  MarkDirtyRect(FindPage(s->source), TPageRect{s->sx, s->sy, s->w, s->h});
  s->changed = 1;
}

void StepAlfa(TSprite* s, int32_t now) {
  TKeyTrack& t = s->alfa;
  if (t.state == 0 || t.count == 0) return;
  int64_t e = AdvanceKeyTrack(t, now, nullptr);
  if (t.index < 0) return;
  const TSpriteKey& k = t.keys[t.index];
  int64_t v = k.value;
  // Runs from the previous key's value to this one's: from 0 to 200 over 100 ms, 25 ms in, gives
  // 50. The 64-bit products can't overflow.
  if (t.duration > 0) v = (int64_t{k.value} * e + (int64_t{t.duration} - e) * t.previous) / t.duration;
  v = std::clamp<int64_t>(v, 0, 255);
  if (v == s->transparency) return;
  s->transparency = static_cast<int32_t>(v);
  if (s->changed) return;
  MarkSpriteArea(s);
  if (!s->transformable) s->changed = 1;
}

void StepScale(TSprite* s, TKeyTrack& t, float* scale, int32_t now) {
  if (t.state == 0 || t.count == 0) return;
  int64_t e = AdvanceKeyTrack(t, now, nullptr);
  if (t.index < 0) return;
  float key = Bits(t.keys[t.index].value);
  float v = key;
  if (t.duration > 0) {
    double d = t.duration, m = static_cast<double>(std::clamp<int64_t>(e, 0, t.duration));
    v = static_cast<float>(((d - m) * Bits(t.previous) + m * key) / d);
  }
  if (v == *scale) return;
  *scale = v;
  s->buffer_time = 0;
}

void StepRotation(TSprite* s, int32_t now) {
  TRotation& r = s->rotation;
  if (r.state == 0) return;
  int64_t e = ClockDistanceMs(now, r.start);
  float angle;
  if (r.duration <= 0) {
    angle = r.to;
    r.state = 0;
  } else {
    if (r.state == 1 && e >= r.duration) e = r.duration, r.state = 0;
    // Degrees per ms. In state 2 the time is not capped: 0 to 90 in 1000 ms reaches 450 after 5000
    // ms, which the fmod below brings back to 90.
    double rate = (double{r.to} - r.from) / r.duration;
    double a = r.from + rate * static_cast<double>(e);
    // Turning on without end: keep the angle small, the picture is the same.
    if (r.state == 2) a = std::fmod(a, 360.0);
    angle = static_cast<float>(a);
  }
  if (angle == r.angle) return;
  r.angle = angle;
  s->buffer_time = 0;
}

}  // namespace

// A fresh track has index -1 and duration 0, so its first key is entered at once. With keys (10,
// 100) and (20, 50) and 120 ms gone, key 0 is entered and used up, key 1 becomes current with
// previous 10, and 20 is returned.
int64_t AdvanceKeyTrack(TKeyTrack& t, int32_t now, bool* entered) {
  if (entered) *entered = false;
  if (t.state == 0 || t.count <= 0) return 0;
  int64_t e = ClockDistanceMs(now, t.start);
  // Keys of 0 ms use up no time and could loop forever without the cap. Time left over at the cap
  // stays in start for the next call.
  for (int n = 0; n < kMaxKeysPerStep && e >= t.duration; ++n) {
    e -= t.duration;
    if (t.index >= 0) t.previous = t.keys[t.index].value;
    if (++t.index >= t.count) t.index = 0, t.state = 2;
    if (entered) *entered = true;
    const TSpriteKey& k = t.keys[t.index];
    // The duration of the key before is left in place. With e at 0, alfa and scale therefore hold
    // the previous value: (200, 100) then (0, -1) rests at 200. Animation shows the stop key's own
    // frame.
    if (k.ms < 0) {
      t.state = 0;
      e = 0;
      break;
    }
    t.duration = k.ms;
    if (e < t.duration) break;
  }
  t.start = ClockMinus(now, e);
  return e;
}

bool DefineKeyTrack(TKeyTrack& t, std::span<const int32_t> values, int32_t start, int32_t previous) {
  size_t keys = (values.size() + 1) / 2;
  // Checked before count is cleared, so a refusal keeps the old keys and the append below can't
  // fail.
  if (keys > static_cast<size_t>(t.capacity)) return false;
  t.count = 0;
  AppendKeyTrack(t, values);
  t.index = -1;
  t.duration = 0;
  t.start = start;
  t.state = 1;
  t.previous = previous;
  return true;
}

bool AppendKeyTrack(TKeyTrack& t, std::span<const int32_t> values) {
  size_t keys = (values.size() + 1) / 2;
  if (t.count + keys > static_cast<size_t>(t.capacity)) return false;
  for (size_t i = 0; i < values.size(); i += 2)
    t.keys[t.count++] = TSpriteKey{values[i], i + 1 < values.size() ? values[i + 1] : -1};
  return true;
}

// Tracks with the same sum get starts in phase, whenever they are defined. Values {1, 100, 2, 50}
// sum to 150, so now 1070 gives 1050.
int32_t SyncStart(std::span<const int32_t> values, int32_t now) {
  int64_t sum = 0;
  for (size_t i = 1; i < values.size(); i += 2)
    if (values[i] > 0) sum += values[i];
  if (sum <= 0) sum = 1;
  int64_t t = now;
  // The second modulo makes the remainder positive for a negative clock: -20 with sum 150 gives
  // -150, not 0.
  int64_t aligned = t - (((t % sum) + sum) % sum);
  return static_cast<int32_t>(aligned);
}

void FrameSourcePosition(const TSprite* s, int32_t frame, int32_t* sx, int32_t* sy) {
  if (frame == -2) {
    *sx = s->sx0, *sy = s->sy0;
    return;
  }
  TPage* src = FindPage(s->source);
  // Frames per row of the source page, at least 1 so the divisions below hold for a freed or
  // narrow page. A page 320 wide and frames of 64 by 48 give 5, and frame 7 lies at (128, 48).
  int32_t n = std::max(1, (src ? src->width : 0) / std::max(1, s->w));
  *sx = static_cast<int32_t>(int64_t{frame % n} * s->w);
  *sy = static_cast<int32_t>(int64_t{frame / n} * s->h);
}

void StepSpriteMove(TSprite* s) {
  TMoveTrack& m = s->move;
  if (m.state != 1) return;
  int32_t now = SpriteNow();
  // Unsigned subtraction keeps the elapsed time right when the clock wraps.
  int64_t e = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(m.start));
  if (e >= m.duration) m.state = 2, e = m.duration;
  int32_t nx, ny, ox = s->x, oy = s->y;
  if (m.duration == 0) {
    nx = m.x0 + m.dx, ny = m.y0 + m.dy;
    ox = m.x0, oy = m.y0;
  } else {
    double f = static_cast<double>(e) / m.duration;
    nx = static_cast<int32_t>(std::trunc(m.x0 + m.dx * f));
    ny = static_cast<int32_t>(std::trunc(m.y0 + m.dy * f));
  }
  if (nx == s->x && ny == s->y) return;
  if (s->transformable) {
    s->x = nx, s->y = ny;
    s->buffer_time = 0;
  } else {
    TPage* dst = FindPage(s->destination);
    MarkDirtyRect(dst, TPageRect{ox, oy, s->w, s->h});
    s->x = nx, s->y = ny;
    MarkDirtyRect(dst, TPageRect{nx, ny, s->w, s->h});
  }
  s->changed = 1;
}

void StepSpriteXScale(TSprite* s) { StepScale(s, s->xtrack, &s->xscale, SpriteNow()); }
void StepSpriteYScale(TSprite* s) { StepScale(s, s->ytrack, &s->yscale, SpriteNow()); }

void StepSprite(TSprite* s) {
  int32_t now = SpriteNow();
  s->changed = 0;
  StepSpriteMove(s);
  StepAnimation(s, now);
  StepAlfa(s, now);
  if (!s->transformable) return;
  StepRotation(s, now);
  StepSpriteXScale(s);
  StepSpriteYScale(s);
  RebuildTransformBuffer(s);
}

void StartSpriteMove(TSprite* s, int32_t x, int32_t y, int32_t ms) {
  MarkSpriteArea(s);
  TMoveTrack& m = s->move;
  bool jumped = m.state != 0 && m.duration == 0;
  int32_t x0 = jumped ? m.x0 + m.dx : s->x, y0 = jumped ? m.y0 + m.dy : s->y;
  m.x0 = x0, m.y0 = y0;
  m.dx = static_cast<int32_t>(static_cast<uint32_t>(x) - static_cast<uint32_t>(x0));
  m.dy = static_cast<int32_t>(static_cast<uint32_t>(y) - static_cast<uint32_t>(y0));
  m.duration = ms;
  m.state = 1;
  m.start = SpriteNow();
}

void StartSpriteRotation(TSprite* s, float angle, int32_t ms, bool keep_turning) {
  TRotation& r = s->rotation;
  s->transformable = 1;
  r.from = r.angle;
  r.to = angle;
  r.start = SpriteNow();
  r.duration = ms;
  r.state = keep_turning ? 2 : 1;
  // A zero duration sets the angle here, so no step is needed to reach it and no division by 0 can
  // follow.
  if (ms != 0) return;
  r.state = 0;
  if (r.angle != angle) s->buffer_time = 0;
  r.angle = r.from = angle;
}

}  // namespace sorvin
