// The wall: the module's private pile of undrawn tiles. There is no dead wall; indicators and
// replacement draws come from the live wall like any draw. Every scan is bounded by the 150
// positions, and every count index is checked, so script input cannot push them out of range.
#pragma once

#include <cstdint>

#include "mahjong/mj_tiles.h"

namespace sorvin {

struct TMjModule;

constexpr int32_t kMjWallPositions = 150;

struct TMjWall {
  int32_t tiles[kMjWallPositions];     // 0..size-1 the wall, -1 after it
  int32_t reserved[kMjWallPositions];  // 1: an undrawn tile kept for the priority computer's plan
  int32_t next;                        // positions before it are used up
  int32_t size;
  int32_t freeCount[kMjKindSlots];  // undrawn and not reserved, per kind
  int32_t allCount[kMjKindSlots];   // undrawn, reserved ones included
};

namespace mj {

// No tiles at all, so a draw before the first new wall gives -1.
void ClearWall(TMjWall& w);
// Copies of the kind in the tile set of the player count: 4, or 0 (an invalid kind, or
// characters 2-8 with three players).
int32_t TileSetCount(int32_t player_count, int32_t kind);
int32_t WallSizeFor(int32_t player_count);

// Lays out the tile set of the table's player count, shuffles it twice and sets the draws left.
void NewWall(TMjModule& m);

// The first unreserved undrawn tile, or -1 (counts untouched) when none is left.
int32_t DrawFromWall(TMjWall& w);
// Puts the tile back at a random undrawn position. Nothing happens for a code that is not a
// tile or when no position was drawn yet; returns whether the tile went back.
bool ReturnTileToWall(TMjModule& m, int32_t tile);

int32_t GetRemainingOfKind(const TMjWall& w, int32_t kind);
int32_t GetFreeRemainingOfKind(const TMjWall& w, int32_t kind);
// Out-of-order access, scanning from the bottom of the wall up to the next draw; -1 when no
// tile fits. A reserved tile stays in place; the others are taken.
int32_t ReserveWallTile(TMjWall& w, int32_t kind);
int32_t TakeTileOfKind(TMjWall& w, int32_t kind);  // reserved tiles of the kind first
int32_t TakeFreeTileOfKind(TMjWall& w, int32_t kind);

// An indicator draw, steered toward the plan of a computer of level 24, 41 or 33.
int32_t DrawDoraIndicator(TMjModule& m);
// Appends a dora and an ura indicator; nothing when the dora list is full.
void AddKanDora(TMjModule& m);

}  // namespace mj
}  // namespace sorvin
