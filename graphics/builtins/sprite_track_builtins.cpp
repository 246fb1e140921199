// Movement, animation, fades, turns and scales of sprites, and the waits on them.
#include <algorithm>
#include <bit>
#include <cmath>

#include "graphics/builtins/builtin_families.h"
#include "graphics/builtins/sprite_builtins.h"
#include "graphics/sprites/sprite_step.h"
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/exec/vm_clock.h"

namespace sorvin {
namespace {

// Track keys are ints, so a scale is stored as its bit pattern, not rounded: 1.0 becomes
// 0x3F800000.
int32_t FloatBits(float f) { return std::bit_cast<int32_t>(f); }

// Takes the name from the dispatch row, because the define bodies are shared by several built-ins.
int TooMany(TBuiltinCall& c) {
  ReportScriptError("%s : %s", c.row->name, Jp("アニメデータが多すぎです！"));
  return ReturnInt(c, 0);
}

int sprite_move(TBuiltinCall& c) {
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, "sprite_move : スプライトが存在しません");
  // An absent time is passed as 0.
  StartSpriteMove(s, ArgInt(c, 1), ArgInt(c, 2), ArgIntOr(c, 3, 0));
  return ReturnInt(c, 0);
}

// Waits run again a millisecond later while the track is still in its first pass.
int WaitWhile(TBuiltinCall& c, const char* missing, int32_t (*state)(const TSprite*)) {
  // The sprite is looked up again on each run, so one released during the wait ends it with an
  // error instead of leaving a stale pointer.
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, missing);
  // State 1 is the first pass. In other states, such as a stopped track with state 0, the wait
  // ends at once and clears wait_until.
  if (state(s) == 1) {
    *c.wait_until = WaitTargetAfter(1);
    return kBuiltinWait;
  }
  *c.wait_until = 0;
  return ReturnInt(c, 0);
}

int sprite_move_wait(TBuiltinCall& c) {
  return WaitWhile(c, "sprite_move_wait : スプライトが存在しません",
                   [](const TSprite* s) { return s->move.state; });
}
int sprite_animate_wait(TBuiltinCall& c) {
  return WaitWhile(c, "sprite_animate_wait : スプライトが存在しません",
                   [](const TSprite* s) { return s->animation.state; });
}
int sprite_alfa_wait(TBuiltinCall& c) {
  return WaitWhile(c, "sprite_alfa_wait : スプライトが存在しません",
                   [](const TSprite* s) { return s->alfa.state; });
}

// Replaces the animation track with the (value, ms) arguments. The plain form starts it now, while
// the sync form takes its start from SyncStart.
int AnimateDefine(TBuiltinCall& c, bool sync) {
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, "sprite_animate_define : スプライトが存在しません");
  std::vector<int32_t> v = ArgInts(c, 1);
  if (v.empty()) {
    s->animation.state = 0;
    // The count is cleared along with the state so that a later sprite_animate_add sees an empty
    // track and starts it afresh.
    s->animation.count = 0;
    return ReturnInt(c, 0);
  }
  // Counts whole pairs, so seven values count as three. The plain form is refused here before the
  // old track is touched.
  if (!sync && v.size() / 2 >= kAnimationKeys) return TooMany(c);
  // The clock is read once so that the sync start is worked out from the same moment.
  int32_t now = SpriteNow();
  if (!DefineKeyTrack(s->animation, v, sync ? SyncStart(v, now) : now, 0)) return TooMany(c);
  if (!sync && s->animation.count == 1) MarkSpriteArea(s);
  return ReturnInt(c, 0);
}

int sprite_animate_define(TBuiltinCall& c) { return AnimateDefine(c, false); }
int sprite_animate_define_sync(TBuiltinCall& c) { return AnimateDefine(c, true); }

int sprite_animate_add(TBuiltinCall& c) {
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, "sprite_animate_add : スプライトが存在しません");
  TKeyTrack& t = s->animation;
  // Has to be noted before the append, which changes the count.
  bool empty = t.count == 0;
  if (!AppendKeyTrack(t, ArgInts(c, 1))) return TooMany(c);
  // Keys added to an empty track set it running from now. Adding to a filled track leaves its
  // timing alone, and an empty track given no keys stays stopped.
  if (empty && t.count > 0) {
    t.index = -1, t.duration = 0, t.state = 1;
    t.start = SpriteNow();
  }
  return ReturnInt(c, 0);
}

// Works like AnimateDefine, but the sprite's current transparency is passed along with the keys.
// Without values it stops the track and leaves the transparency where it is.
int AlfaDefine(TBuiltinCall& c, bool sync) {
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, "sprite_alfa_define : スプライトが存在しません");
  std::vector<int32_t> v = ArgInts(c, 1);
  if (v.empty()) {
    s->alfa.state = 0;
    return ReturnInt(c, 0);
  }
  int32_t now = SpriteNow();
  if (!DefineKeyTrack(s->alfa, v, sync ? SyncStart(v, now) : now, s->transparency)) return TooMany(c);
  return ReturnInt(c, 0);
}

int sprite_alfa_define(TBuiltinCall& c) { return AlfaDefine(c, false); }
int sprite_alfa_define_sync(TBuiltinCall& c) { return AlfaDefine(c, true); }

int sprite_alfa_set(TBuiltinCall& c) {
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, "sprite_alfa_set : スプライトが存在しません");
  int32_t t = ArgInt(c, 1), ms = ArgIntOr(c, 2, 0);
  // One pair followed by the same value again: the wanted transparency, the time, and the
  // transparency once more.
  const int32_t keys[] = {t, ms, t};
  DefineKeyTrack(s->alfa, keys, SpriteNow(), s->transparency);
  // With a time given, the track carries out the change and the call is finished.
  if (ms != 0) return ReturnInt(c, 0);
  // Without a time the value applies at once, limited to 0 to 255, so 300 becomes 255. Clearing
  // the state stops the track just defined, which also lets sprite_alfa_wait return immediately.
  s->transparency = std::clamp(t, 0, 255);
  s->alfa.state = 0;
  MarkSpriteArea(s);
  return ReturnInt(c, 0);
}

int sprite_tl_set(TBuiltinCall& c) {
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, "sprite_tl_set : スプライトが存在しません");
  TKeyTrack& t = s->alfa;
  t.keys[0] = TSpriteKey{ArgInt(c, 1), -1};
  // Drops the track to a single key and resets its position as sprite_animate_add does. The state
  // is not changed, so a stopped track stays stopped.
  t.count = 1, t.index = -1, t.duration = 0;
  return ReturnInt(c, 0);
}

int32_t PositionOf(const TSprite* s, bool y) {
  const TMoveTrack& m = s->move;
  // With a duration of 0 the answer is the end point, start plus distance: x0 100 and dx 50 give
  // 150, whatever s->x holds at that moment. Otherwise it is the position stored in the sprite.
  if (m.duration == 0) return y ? m.y0 + m.dy : m.x0 + m.dx;
  return y ? s->y : s->x;
}

int sprite_get_pos_x(TBuiltinCall& c) {
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, "sprite_get_pos_x : スプライトが存在しません");
  return ReturnInt(c, PositionOf(s, false));
}
int sprite_get_pos_y(TBuiltinCall& c) {
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, "sprite_get_pos_y : スプライトが存在しません");
  return ReturnInt(c, PositionOf(s, true));
}

int is_sprite_move(TBuiltinCall& c) {
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, "is_sprite_move : スプライトが存在しません");
  // Compares with 1 instead of returning the state, so the script gets 0 or 1. It is the same
  // condition sprite_move_wait waits on.
  return ReturnInt(c, s->move.state == 1 ? 1 : 0);
}

int sprite_rotate(TBuiltinCall& c) {
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, "sprite_rotate : スプライトが存在しません");
  float angle = ArgFloat(c, 1);
  // A non-finite angle would make every later step undefined: the old angle stays.
  if (!std::isfinite(angle)) return ReturnInt(c, 0);
  // Absent optional arguments are passed as 0 and false.
  StartSpriteRotation(s, angle, ArgIntOr(c, 2, 0), ArgIntOr(c, 3, 0) != 0);
  return ReturnInt(c, 0);
}

// (scale, ms) pairs: floats at the even places.
int ModifyDefine(TBuiltinCall& c, bool vertical, const char* missing) {
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, missing);
  // Set before the values are checked, so the sprite stays transformable even if a bad scale ends
  // the call.
  s->transformable = 1;
  std::vector<int32_t> v;
  for (int i = 1; i < c.argc; ++i) {
    // Argument 1 is a scale, 2 its time, 3 the next scale and so on; the times go in as plain
    // ints.
    if ((i - 1) % 2 == 1) {
      v.push_back(ArgInt(c, i));
      continue;
    }
    float f = ArgFloat(c, i);
    // One non-finite scale discards the whole list. The running track is untouched, because
    // DefineKeyTrack has not been called yet.
    if (!std::isfinite(f)) return ReturnInt(c, 0);
    v.push_back(FloatBits(f));
  }
  float& scale = vertical ? s->yscale : s->xscale;
  // The current scale is passed in the same bit form as the keys, as both are held as ints.
  if (!DefineKeyTrack(vertical ? s->ytrack : s->xtrack, v, SpriteNow(), FloatBits(scale))) return TooMany(c);
  return ReturnInt(c, 0);
}

int ModifySet(TBuiltinCall& c, bool vertical, const char* missing) {
  TSprite* s = ArgSprite(c, 0);
  if (!s) return SpriteError(c, missing);
  s->transformable = 1;
  float f = ArgFloat(c, 1);
  if (!std::isfinite(f)) return ReturnInt(c, 0);
  int32_t ms = ArgIntOr(c, 2, 0);
  float& scale = vertical ? s->yscale : s->xscale;
  TKeyTrack& t = vertical ? s->ytrack : s->xtrack;
  // The same three-value form as in sprite_alfa_set, with the scale as bits.
  const int32_t keys[] = {FloatBits(f), ms, FloatBits(f)};
  DefineKeyTrack(t, keys, SpriteNow(), FloatBits(scale));
  if (ms != 0) return ReturnInt(c, 0);
  // Compared before the assignment below. A changed scale puts the buffer out of date, and
  // sprite_paste then runs StepSprite before drawing; an equal one keeps the buffer.
  if (scale != f) s->buffer_time = 0;
  scale = f;
  // Stops the track defined above, as the scale has already been set directly.
  t.state = 0;
  return ReturnInt(c, 0);
}

int sprite_xmodify_define(TBuiltinCall& c) {
  return ModifyDefine(c, false, "sprite_xmodify_define : スプライトが存在しません");
}
int sprite_ymodify_define(TBuiltinCall& c) {
  return ModifyDefine(c, true, "sprite_ymodify_define : スプライトが存在しません");
}
int sprite_xmodify_set(TBuiltinCall& c) {
  return ModifySet(c, false, "sprite_xmodify_set : スプライトが存在しません");
}
int sprite_ymodify_set(TBuiltinCall& c) {
  return ModifySet(c, true, "sprite_ymodify_set : スプライトが存在しません");
}

// The "i*" rows take a sprite followed by a list of open length, which the handlers walk up to
// argc. In the scale defines that list mixes floats and ints, so ModifyDefine reads it itself
// instead of using ArgInts.
constexpr TBuiltinRow kRows[] = {
    {0xe119d5ba, "sprite_move", TBuiltinKind::kNormal, "iii[i", sprite_move},
    {0x40258a56, "sprite_move_wait", TBuiltinKind::kNormal, "i", sprite_move_wait},
    {0x103edac0, "sprite_animate_wait", TBuiltinKind::kNormal, "i", sprite_animate_wait},
    {0xd7771b72, "sprite_alfa_wait", TBuiltinKind::kNormal, "i", sprite_alfa_wait},
    {0xc29b30e3, "sprite_animate_define", TBuiltinKind::kNormal, "i*", sprite_animate_define},
    {0xdfdba8e4, "sprite_animate_add", TBuiltinKind::kNormal, "i*", sprite_animate_add},
    {0x52819912, "sprite_animate_define_sync", TBuiltinKind::kNormal, "i*", sprite_animate_define_sync},
    {0xf80bc9b6, "sprite_alfa_define", TBuiltinKind::kNormal, "i*", sprite_alfa_define},
    {0xa30a7d75, "sprite_alfa_define_sync", TBuiltinKind::kNormal, "i*", sprite_alfa_define_sync},
    {0xff7c52e6, "sprite_alfa_set", TBuiltinKind::kNormal, "ii[i", sprite_alfa_set},
    {0xedca8992, "sprite_tl_set", TBuiltinKind::kNormal, "ii", sprite_tl_set},
    {0x6b4a7873, "sprite_get_pos_x", TBuiltinKind::kNormal, "i", sprite_get_pos_x},
    {0xf6459905, "sprite_get_pos_y", TBuiltinKind::kNormal, "i", sprite_get_pos_y},
    {0x68ef2987, "is_sprite_move", TBuiltinKind::kNormal, "i", is_sprite_move},
    {0x661afb43, "sprite_rotate", TBuiltinKind::kNormal, "if[ii", sprite_rotate},
    {0x01b4517c, "sprite_xmodify_define", TBuiltinKind::kNormal, "i*", sprite_xmodify_define},
    {0x3b1d5537, "sprite_xmodify_set", TBuiltinKind::kNormal, "if[i", sprite_xmodify_set},
    {0x6f384a3d, "sprite_ymodify_define", TBuiltinKind::kNormal, "i*", sprite_ymodify_define},
    {0xba383010, "sprite_ymodify_set", TBuiltinKind::kNormal, "if[i", sprite_ymodify_set},
};

}  // namespace

const TBuiltinFamily kSpriteTrackBuiltins{"sprite tracks", kRows};

}  // namespace sorvin
