/*
 * Exercises the tile wall: building it, drawing, reserving, taking by kind, returning tiles and
 * drawing dora indicators. The undrawn tiles are the range from next to size, and reserved flags
 * and per-kind counts must stay in step with it through every operation. Most tests therefore end
 * by recounting that range. Sorted walls make the drawn codes predictable, and scripted random
 * values fix where a returned tile lands and show how many values were used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "mahjong/mj_wall.h"
#include "tests/mahjong/mj_test_support.h"

namespace sorvin {
namespace {

using test::ScriptedMjRandom;
using test::SeededMjRandom;

std::vector<int32_t> Undrawn(const TMjWall& w) { return {w.tiles + w.next, w.tiles + w.size}; }

// Free and all counts against a recount of the undrawn positions.
void ExpectCountsMatchRecount(const TMjWall& w) {
  // Dividing a code by 10 gives its kind. A reserved tile still counts in the total for its kind
  // but not among the free ones.
  int32_t all[kMjKindSlots] = {}, free[kMjKindSlots] = {};
  for (int32_t i = w.next; i < w.size; ++i) {
    ++all[w.tiles[i] / 10];
    free[w.tiles[i] / 10] += w.reserved[i] == 0;
  }
  for (int32_t k = 0; k < kMjKindSlots; ++k) {
    // A failed ASSERT leaves only this helper, so the calling test carries on after it.
    ASSERT_EQ(w.allCount[k], all[k]) << "kind " << k;
    ASSERT_EQ(w.freeCount[k], free[k]) << "kind " << k;
  }
}

TEST(MjWall, SizesTileSetsAndDrawsLeftByPlayerCount) {
  struct Case {
    // Full walls hold 34 kinds of four tiles, 136 in all. Three players go without 2m to 8m, which
    // removes 7 * 4 = 28 and leaves 108. A player count of 0 is treated like four.
    int32_t players, size, draws_left;
  } cases[] = {{2, 136, 40}, {3, 108, 55}, {4, 136, 70}, {0, 136, 70}};
  for (const Case& c : cases) {
    TMjModule m;
    SeededMjRandom random(7);
    test::NewShuffledWall(m, random, c.players);
    EXPECT_EQ(m.wall.size, c.size) << c.players;
    EXPECT_EQ(m.records.table.drawsLeft, c.draws_left);
    std::vector<int32_t> tiles = Undrawn(m.wall);
    std::sort(tiles.begin(), tiles.end());
    EXPECT_EQ(std::adjacent_find(tiles.begin(), tiles.end()), tiles.end()) << "a code twice";
    for (int32_t t : tiles) {
      EXPECT_TRUE(IsValidMjKind(t / 10));
      EXPECT_FALSE(c.players == 3 && t / 10 >= 2 && t / 10 <= 8) << t;
    }
    // The end marker sits one past the last tile, so the array needs room for size + 1 entries.
    EXPECT_EQ(m.wall.tiles[c.size], kMjEndOfList);
    ExpectCountsMatchRecount(m.wall);
  }
}

TEST(MjWall, SortedWallDrawsInOrderAndAnEmptyWallGivesMinusOne) {
  TMjModule m;
  EXPECT_EQ(mj::DrawFromWall(m.wall), kMjEndOfList);  // before the first new wall
  ScriptedMjRandom random;
  test::NewSortedWall(m, random, 4);
  EXPECT_EQ(random.pending(), 0u);
  for (int32_t expected : {10, 11, 12, 13, 20, 21}) EXPECT_EQ(mj::DrawFromWall(m.wall), expected);
  // Six tiles are gone, so this loop takes the other 130. The two draws after it show that an
  // empty wall stays empty and keeps giving the end marker.
  for (int32_t i = 6; i < 136; ++i) ASSERT_GE(mj::DrawFromWall(m.wall), 0);
  EXPECT_EQ(mj::DrawFromWall(m.wall), kMjEndOfList);
  EXPECT_EQ(mj::DrawFromWall(m.wall), kMjEndOfList);
  ExpectCountsMatchRecount(m.wall);
}

TEST(MjWall, ReservedTilesAtTheNextDrawAreSkippedAndStayUndrawn) {
  TMjModule m;
  ScriptedMjRandom random;
  test::NewSortedWall(m, random, 4);
  // The bottom-up scan reserves the last 1m; then reserve 1m until the next-draw ones are too.
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(mj::ReserveWallTile(m.wall, 1), 13 - i);
  EXPECT_EQ(mj::ReserveWallTile(m.wall, 1), kMjEndOfList);
  EXPECT_EQ(mj::GetFreeRemainingOfKind(m.wall, 1), 0);
  EXPECT_EQ(mj::GetRemainingOfKind(m.wall, 1), 4);
  // The four 1m at the front are passed over for the first 2m. They must still lie in the undrawn
  // range afterwards, although next has moved on.
  EXPECT_EQ(mj::DrawFromWall(m.wall), 20);
  std::vector<int32_t> undrawn = Undrawn(m.wall);
  for (int32_t code : {10, 11, 12, 13})
    EXPECT_NE(std::find(undrawn.begin(), undrawn.end(), code), undrawn.end());
  ExpectCountsMatchRecount(m.wall);
  // Taking by kind prefers the reserved tiles; the free take finds none.
  EXPECT_EQ(mj::TakeFreeTileOfKind(m.wall, 1), kMjEndOfList);
  // Taking a reserved tile by kind also lowers the total, so 3 remain.
  EXPECT_EQ(mj::TakeTileOfKind(m.wall, 1) / 10, 1);
  EXPECT_EQ(mj::GetRemainingOfKind(m.wall, 1), 3);
  ExpectCountsMatchRecount(m.wall);
}

TEST(MjWall, ReturnRefusesNonTilesAndAWallWithNothingDrawn) {
  TMjModule m;
  ScriptedMjRandom random;
  // ReturnTileToWall takes no random argument; it gets the position from the module's installed
  // source.
  SetMjRandom(m, &random);
  EXPECT_FALSE(mj::ReturnTileToWall(m, 10));  // empty wall
  test::NewSortedWall(m, random, 4);
  SetMjRandom(m, &random);
  EXPECT_FALSE(mj::ReturnTileToWall(m, 10));  // nothing drawn yet: no position -1
  mj::DrawFromWall(m.wall);
  // These codes have no valid kind, such as 5 with kind 0 or 304 with kind 30, except 14: its kind
  // 1 is valid, but copy digits run only from 0 to 3.
  for (int32_t bad : {600, -1, 5, 304, 385, 14, 400, 1 << 30})
    EXPECT_FALSE(mj::ReturnTileToWall(m, bad)) << bad;
  EXPECT_EQ(random.draws(), 272);  // only the shuffle drew
  random.Queue({0});               // lands at the next draw
  EXPECT_TRUE(mj::ReturnTileToWall(m, 10));
  EXPECT_EQ(mj::DrawFromWall(m.wall), 10);
  ExpectCountsMatchRecount(m.wall);
}

TEST(MjWall, TilesAreConservedAndCountsMatchOverRandomOperations) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    TMjModule m;
    SeededMjRandom random(seed);
    test::NewShuffledWall(m, random, 2 + seed % 3);
    std::vector<int32_t> full = Undrawn(m.wall), out;
    std::vector<int32_t> reserved;
    for (int32_t step = 0; step < 200; ++step) {
      // Kinds 0 to 39 include numbers that no tile has, so taking and reserving are also tried
      // where they must find nothing.
      int32_t op = random.Next() % 6, kind = random.Next() % 40, t = -1;
      if (op == 0 || op == 1) t = mj::DrawFromWall(m.wall);
      if (op == 2) t = mj::TakeTileOfKind(m.wall, kind);
      if (op == 3) t = mj::TakeFreeTileOfKind(m.wall, kind);
      if (op == 4 && !out.empty()) {
        size_t i = random.Next() % out.size();
        // The tile leaves the drawn list only if the wall accepted it; otherwise the final tally
        // would lose it.
        if (mj::ReturnTileToWall(m, out[i])) out.erase(out.begin() + i);
      }
      if (op == 5) {
        int32_t r = mj::ReserveWallTile(m.wall, kind);
        if (r >= 0) reserved.push_back(r);
      }
      if (t < 0) continue;
      out.push_back(t);
      // A plain draw never hands out a reserved tile.
      if (op <= 1) {
        ASSERT_EQ(std::count(reserved.begin(), reserved.end(), t), 0) << "seed " << seed;
      }
      // Taking by kind may hand out a reserved tile, which ends its reservation. Without this
      // removal, a later return and plain draw of the same tile would fail the check above.
      reserved.erase(std::remove(reserved.begin(), reserved.end(), t), reserved.end());
    }
    ExpectCountsMatchRecount(m.wall);
    // Undrawn and handed-out tiles together must equal the starting wall, so a lost or doubled
    // tile shows up.
    std::vector<int32_t> all = Undrawn(m.wall);
    all.insert(all.end(), out.begin(), out.end());
    std::sort(all.begin(), all.end());
    std::sort(full.begin(), full.end());
    ASSERT_EQ(all, full) << "seed " << seed;
  }
}

TEST(MjWall, KanDoraAppendsBothIndicatorsAndStopsWhenFull) {
  TMjModule m;
  ScriptedMjRandom random;
  test::NewSortedWall(m, random, 4);
  m.records.table.dora[0] = 10;
  m.records.table.ura[0] = 11;
  m.records.table.dora[1] = m.records.table.ura[1] = kMjEndOfList;
  mj::AddKanDora(m);
  EXPECT_EQ(m.records.table.dora[1], 10);
  EXPECT_EQ(m.records.table.ura[1], 11);
  EXPECT_EQ(m.records.table.dora[2], kMjEndOfList);
  for (int32_t i = 0; i < kMjIndicators; ++i) m.records.table.dora[i] = 50;
  // With every indicator slot filled, the call must not use up any tiles, so next has to stay
  // where it is.
  const int32_t next = m.wall.next;
  mj::AddKanDora(m);
  EXPECT_EQ(m.wall.next, next);
}

// The indicator is the candidate whose kind + 1 the steering computer planned most often; each
// extra candidate costs one return (one random value).
TEST(MjWall, DoraIndicatorSteeringByLevel) {
  struct Case {
    int32_t levels[3];
    // The number of extra candidates depends on which computer has which level, not just on the
    // levels present: 41 and 24 for computers 0 and 1 give 6, but swapped they give 4.
    int32_t extra;
  } cases[] = {{{24, 33, 41}, 9}, {{24, 0, 0}, 6}, {{41, 24, 0}, 6}, {{24, 41, 0}, 4}, {{0, 0, 0}, 0}};
  for (const Case& c : cases) {
    TMjModule m;
    ScriptedMjRandom random;
    test::NewSortedWall(m, random, 4);
    for (int32_t i = 0; i < 3; ++i) {
      m.records.com[i].level = c.levels[i];
      for (int32_t& k : m.records.com[i].plan.planKinds) k = 3;  // wants indicators of kind 2
    }
    // These draws take 10, 11 and 12, so the first candidate is 13. The plans want kind 2, so any
    // extra candidate lets 20 win, and with none 13 stands.
    for (int32_t i = 0; i < 3; ++i) mj::DrawFromWall(m.wall);
    SetMjRandom(m, &random);
    // Each return lands one position down, so every candidate is a new tile: 13, 20, 21, ...
    for (int32_t i = 0; i < c.extra; ++i) random.Queue({1});
    EXPECT_EQ(mj::DrawDoraIndicator(m), c.extra ? 20 : 13) << c.extra;
    EXPECT_EQ(random.pending(), 0u);
    // However many candidates were looked at, all but the chosen one go back, so the wall ends up
    // just one tile shorter.
    EXPECT_EQ(m.wall.next, 4);
    ExpectCountsMatchRecount(m.wall);
  }
}

}  // namespace
}  // namespace sorvin
