// Stepping sprites by the VM clock and the key-track rules shared by the built-ins.
#pragma once

#include <span>

#include "graphics/sprites/sprite.h"

namespace sorvin {

// Advances every track of one sprite and marks what changed (ComposeFrame, sprite_paste).
void StepSprite(TSprite* s);
void StepSpriteMove(TSprite* s);
void StepSpriteXScale(TSprite* s);
void StepSpriteYScale(TSprite* s);

// Moves the track to `now` (at most 100 keys); returns the ms spent in the current key and
// sets *entered when a new key was reached. A stopped track is left alone.
int64_t AdvanceKeyTrack(TKeyTrack& t, int32_t now, bool* entered);

// Replaces the keys with the (value, ms) pairs of `values`; an odd last value becomes a stop
// key. Refuses (false, track unchanged) when more keys than the track holds.
bool DefineKeyTrack(TKeyTrack& t, std::span<const int32_t> values, int32_t start, int32_t previous);
// Appends pairs; false (track unchanged) past capacity.
bool AppendKeyTrack(TKeyTrack& t, std::span<const int32_t> values);
// The sync start: now rounded down to a multiple of the positive durations' sum (1 when none).
int32_t SyncStart(std::span<const int32_t> values, int32_t now);

// Source position of an animation frame (-2: the initial position).
void FrameSourcePosition(const TSprite* s, int32_t frame, int32_t* sx, int32_t* sy);

// Rebuilds the transform buffer when its time is 0 and the sprite is visible.
void RebuildTransformBuffer(TSprite* s);
// Frees the transform buffer and its mask page.
void FreeTransformBuffer(TSprite* s);

void StartSpriteMove(TSprite* s, int32_t x, int32_t y, int32_t ms);
void StartSpriteRotation(TSprite* s, float angle, int32_t ms, bool keep_turning);

}  // namespace sorvin
