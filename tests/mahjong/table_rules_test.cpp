/*
 * Pins the table rules that work on a module's records: assigning seat winds, testing and making
 * calls on the human's hand, exporting scored yaku and settling a drawn game. Hands are written as
 * text for SetHand, where the tile after a plus sign lands in slot 13 and the groups after a bar
 * are melds already called. The fixture's module carries state from one call to the next, so a
 * test making several calls must set again whatever the next one reads. The settlement cases each
 * build a fresh module instead.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "mahjong/mj_table_rules.h"
#include "tests/mahjong/mj_test_support.h"

namespace sorvin {
namespace {

using test::SetHand;

class MjTable : public ::testing::Test {
 protected:
  void SetUp() override { m.records.table.playerCount = 4; }
  TMjHand& me() { return m.records.human.hand; }
  TMjHand Hand(const char* text) {
    TMjHand h{};
    SetHand(h, text);
    return h;
  }
  // Kinds and flags slot by slot (the copies depend on which tile was claimed).
  void ExpectHand(const char* text) {
    TMjHand want = Hand(text);
    for (int32_t s = 0; s < kMjHandSlots; ++s)
      EXPECT_EQ(MjKindOf(want.tiles[s]), MjKindOf(me().tiles[s])) << s;
    // The flags are compared as one block, so a flag on the wrong slot fails even when every kind
    // agrees.
    EXPECT_EQ(std::memcmp(want.callFlags, me().callFlags, sizeof want.callFlags), 0) << text;
  }
  TMjModule m;
};

TEST_F(MjTable, SeatWindsByPlayerCountDealerAndRotation) {
  struct Case {
    int32_t players, dealer, rotation;
    int32_t com0, com1, com2, human;  // 9: left as it was
  } cases[] = {
      {4, 0, 0, 0, 1, 2, 3},  {4, 3, 0, 1, 2, 3, 0}, {4, 1, -2, 1, 2, 3, 0}, {4, 2, 5, 1, 2, 3, 0},
      {3, 3, 0, 1, 2, 9, 0},  {3, 1, 1, 1, 2, 9, 0}, {3, 0, 0, 0, 1, 9, 2},  {3, 0, -4, 1, 2, 9, 0},
      {2, 0, 0, 0, 9, 9, 2},  {2, 3, 0, 2, 9, 9, 0}, {2, 0, 1, 2, 9, 9, 0},  {2, 0, 2, 0, 9, 9, 2},
      {2, 0, -1, 2, 9, 9, 0}, {0, 0, 0, 0, 1, 2, 3},
  };
  // Dealer and rotation are added and wrapped, negative sums included. For {4, 2, 5} the sum 7
  // wraps to 3, the human's seat, so the human gets wind 0 and computer 0 gets (0 - 3) mod 4 = 1.
  // With three players the human follows computer 1, and with two the winds are 0 and 2.
  for (const Case& c : cases) {
    TMjRecords& r = m.records;
    r.table.playerCount = c.players;
    r.table.firstDealer = c.dealer;
    r.table.dealerRotation = c.rotation;
    // The 9 lies outside the winds 0 to 3, so a seat that SetKaze leaves alone can be told from
    // one it writes.
    r.com[0].player.seatWind = r.com[1].player.seatWind = r.com[2].player.seatWind = r.human.seatWind = 9;
    mj::SetKaze(m);
    EXPECT_EQ(r.com[0].player.seatWind, c.com0) << c.players << " " << c.dealer << " " << c.rotation;
    EXPECT_EQ(r.com[1].player.seatWind, c.com1) << c.players << " " << c.dealer << " " << c.rotation;
    EXPECT_EQ(r.com[2].player.seatWind, c.com2) << c.players << " " << c.dealer << " " << c.rotation;
    EXPECT_EQ(r.human.seatWind, c.human) << c.players << " " << c.dealer << " " << c.rotation;
  }
}

TEST_F(MjTable, ReachMarksDiscardsThatKeepAWaitButAnOpenHandMayNotReach) {
  SetHand(me(), "23m456p789s111z99p +9s");
  EXPECT_EQ(mj::CanReach(m), 1);
  const int32_t* marks = m.records.table.reachDiscardMarks;
  EXPECT_EQ(marks[13], 1);  // discarding the 9s keeps 1m-4m
  // Without the 2m the hand keeps a lone 3m and a spare 9s, which is no wait, so slot 0 stays
  // unmarked.
  EXPECT_EQ(marks[0], 0);
  SetHand(me(), "23m456p789s99p +9s | pon 111z");
  EXPECT_EQ(mj::CanReach(m), 0);
  // The marks are filled in even though the open hand makes the result 0, so a mark alone does not
  // mean that reach is allowed.
  EXPECT_EQ(marks[13], 1);
  m.records.human.reach = 1;
  EXPECT_EQ(mj::CanReach(m), 0);
  // Once reach is declared the marks are cleared as well, so none from the earlier call survive.
  EXPECT_EQ(marks[13], 0);
}

// After reach a kan is allowed only if the waits stay the same. 111m234p456p789s1z waits on 1z
// with or without the 1m triplet. 111m23m456p789s11z waits on 1m, 4m and 1z, but setting four 1m
// aside leaves 23m and 11z, which no longer wait on 1z, so that row expects 0.
TEST_F(MjTable, KanTestMatrix) {
  struct Case {
    const char* what;
    const char* hand;
    int32_t own_turn, reach, last_tile, kan_count, result;
  } cases[] = {
      {"four held on own turn", "111m234p456p789s1z +1m", 1, 0, 0, 0, 1},
      {"a pon and its fourth tile", "234p456p789s1z +1m | pon 111m", 1, 0, 0, 0, 1},
      {"three held and the discard", "111m234p456p789s1z +1m", 0, 0, 0, 0, 1},
      {"two held and the discard", "11m2345p456p789s1z +1m", 0, 0, 0, 0, 0},
      {"a discard of a pon's kind", "234p456p789s1z +1m | pon 111m", 0, 0, 0, 0, 1},
      {"last tile", "111m234p456p789s1z +1m", 1, 0, 1, 0, 0},
      {"no further kan", "111m234p456p789s1z +1m", 1, 0, 0, -1, 0},
      {"reach, waits unchanged", "111m234p456p789s1z +1m", 1, 1, 0, 0, 1},
      {"reach, waits changed", "111m23m456p789s11z +1m", 1, 1, 0, 0, 0},
      {"nothing drawn", "111m234p456p789s1z", 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SetHand(me(), c.hand);
    // Slot 13 is emptied here because the kan test on the own turn depends on a drawn tile being
    // there.
    if (std::string_view(c.what) == "nothing drawn") me().tiles[13] = kMjEmptySlot;
    m.records.human.reach = c.reach;
    m.records.table.lastTile = c.last_tile;
    m.records.table.kanCount = c.kan_count;
    EXPECT_EQ(mj::CanKan(m, c.own_turn), c.result) << c.what;
  }
}

TEST_F(MjTable, KanPonAndChiOnTheHumansHand) {
  SetHand(me(), "111m234p456p789s1z +1m");
  // Tile codes are kind times 10 plus a copy digit, so 13 is the fourth 1m. The result is 1 for
  // this concealed kan and 0 for the open calls below, the same 0 that a refused call gives, so
  // callers cannot read success from it.
  EXPECT_EQ(mj::DoKan(m, kMjHuman, 13), 1);
  ExpectHand("234p456p789s1z | ankan 1111m");
  EXPECT_EQ(me().tiles[13], kMjEmptySlot);
  EXPECT_EQ(m.records.table.kanCount, 1);
  EXPECT_EQ(m.records.table.kanJustMade, 1);

  // An open kan on the discard of player 1: the mark on the middle slot.
  SetHand(me(), "111m234p456p789s1z");
  me().tiles[13] = kMjEmptySlot;
  m.records.table.lastDiscarder = 1;
  EXPECT_EQ(mj::DoKan(m, kMjHuman, 13), 0);
  EXPECT_EQ(me().callFlags[0], kMjOpenKan);
  EXPECT_EQ(me().calledMarks[1], 1);
  EXPECT_EQ(me().tiles[13], kMjEmptySlot);

  // A discard of the kind of a pon: added kan.
  SetHand(me(), "234p456p789s1z | pon 111m");
  me().tiles[13] = kMjEmptySlot;
  EXPECT_EQ(mj::DoKan(m, kMjHuman, 13), 0);
  for (int32_t s = 0; s < 3; ++s) {
    EXPECT_EQ(me().tiles[s], 10 + s);
    EXPECT_EQ(me().callFlags[s], kMjOpenKan);
  }
  EXPECT_EQ(me().tiles[13], kMjEmptySlot);

  // Pon of player 0's 1m: the mark on the third slot.
  SetHand(me(), "11m234p456p789s12z");
  m.records.table.lastDiscarder = 0;
  // The claimed tile itself goes to the marked slot: the hand's own 10 and 11 are joined by 12 in
  // slot 2, and the first 2p, code 120, follows the meld in slot 3.
  EXPECT_EQ(mj::DoPon(m, kMjHuman, 12), 0);
  EXPECT_EQ(me().callFlags[2], kMjPon);
  EXPECT_EQ(me().tiles[2], 12);
  EXPECT_EQ(me().calledMarks[2], 1);
  EXPECT_EQ(me().tiles[3], 120);

  SetHand(me(), "23m456p789s111z99p");
  // The last argument, 1, is the lowest kind of the run, so 1m completes 2m and 3m.
  EXPECT_EQ(mj::DoChi(m, kMjHuman, 12, 1), 0);
  ExpectHand("456p789s111z99p | chi 123m");
  EXPECT_EQ(me().tiles[0], 12);
  EXPECT_EQ(me().calledMarks[0], 1);
}

TEST_F(MjTable, TheFourthKanOfAPlayerWithThreeEndsFurtherKans) {
  SetHand(me(), "444m9p +4m | ankan 1111m | ankan 2222m | ankan 3333m");
  m.records.table.kanCount = 3;
  EXPECT_EQ(mj::DoKan(m, kMjHuman, 40), 1);
  // The count becomes -1 instead of 4. CanKan takes -1 as no further kan, which is why the next
  // hand is refused although it holds four 1m.
  EXPECT_EQ(m.records.table.kanCount, -1);
  SetHand(me(), "111m234p456p789s1z +1m");
  EXPECT_EQ(mj::CanKan(m, 1), 0);
}

// A refused call must be free of side effects, since its result 0 looks like that of a successful
// open call. In the suit case a run from 8m would need kinds 8, 9 and 10, but 1p is kind 11, so
// the 9m and 1p in hand do not help.
TEST_F(MjTable, CallsThatDoNotFitChangeNothing) {
  struct Case {
    const char* what;
    const char* hand;
    int32_t (*call)(TMjModule&);
  } cases[] = {
      {"pon past slot 13", "1m +1m | pon 222m | pon 333m | pon 444m | pon 555m",
       [](TMjModule& m) { return mj::DoPon(m, kMjHuman, 11); }},
      {"pon with one of the kind", "1m234p456p789s123z",
       [](TMjModule& m) { return mj::DoPon(m, kMjHuman, 11); }},
      {"kan of no tile", "111m234p456p789s1z +1m", [](TMjModule& m) { return mj::DoKan(m, kMjHuman, 600); }},
      {"kan of one held", "1m2345p456p789s11z", [](TMjModule& m) { return mj::DoKan(m, kMjHuman, 12); }},
      {"chi across suits", "9m1p456p789s111z99p", [](TMjModule& m) { return mj::DoChi(m, kMjHuman, 80, 8); }},
      {"chi without the run", "2m456p789s111z99p1s",
       [](TMjModule& m) { return mj::DoChi(m, kMjHuman, 10, 1); }},
      {"no such player", "111m234p456p789s1z +1m", [](TMjModule& m) { return mj::DoKan(m, 2 + 7, 10); }},
  };
  for (const Case& c : cases) {
    SetHand(me(), c.hand);
    if (me().tiles[13] != kMjEmptySlot && std::string_view(c.what) != "kan of no tile" &&
        std::string_view(c.what) != "no such player") {
      me().tiles[13] = kMjEmptySlot;
    }
    // Both the hand and the table state are saved, so a change to the kan count or the other table
    // fields is caught as well as a moved tile.
    const TMjHand before = me();
    const TMjTableState table = m.records.table;
    EXPECT_EQ(c.call(m), 0) << c.what;
    EXPECT_EQ(std::memcmp(&before, &me(), sizeof before), 0) << c.what;
    EXPECT_EQ(std::memcmp(&table, &m.records.table, sizeof table), 0) << c.what;
  }
}

TEST_F(MjTable, ExportYakuEndsTheListAndKeepsLaterEntries) {
  TMjResultBlock& r = m.records.result;
  // Filling both lists with 77 shows exactly which entries the export writes. Two rows are
  // exported, -1 ends the numbers at index 2, and the han at that index and the numbers after it
  // keep their 77.
  for (int32_t i = 0; i < kMjYakuRows; ++i) r.yakuNumbers[i] = r.yakuHan[i] = 77;
  m.context.rows[0] = {kYakuFourConcealedSingle, 200};
  m.context.rows[1] = {kYakuDora2, 2};
  m.context.fu = 40;
  m.context.han = 202;
  m.context.ron = 960;
  m.context.seatWind = 1;
  mj::ExportYaku(m);
  EXPECT_EQ(r.yakuNumbers[0], 15);
  EXPECT_EQ(r.yakuHan[0], 200);
  EXPECT_EQ(r.yakuNumbers[1], 53);
  EXPECT_EQ(r.yakuNumbers[2], -1);
  EXPECT_EQ(r.yakuHan[2], 77);
  EXPECT_EQ(r.yakuNumbers[3], 77);
  EXPECT_EQ(r.fu, 40);
  EXPECT_EQ(r.han, 202);
  EXPECT_EQ(r.limitClass, 7);

  struct Case {
    int32_t ron, seat, cls;
  } cases[] = {{79, 1, 0},  {80, 1, 1},  {119, 1, 1}, {120, 1, 2}, {159, 1, 2},  {160, 1, 3},
               {239, 1, 3}, {240, 1, 4}, {319, 1, 4}, {320, 1, 5}, {639, 1, 5},  {640, 1, 6},
               {959, 1, 6}, {960, 1, 7}, {119, 0, 0}, {120, 0, 1}, {1439, 0, 6}, {1440, 0, 7}};
  // Fu and han stay at 40 and 202 while ron and seat vary, so the class follows from the payment
  // alone. The dealer's bounds are one and a half times the others: 119 is class 1 for seat 1 but
  // class 0 for seat 0, whose first bound is 80 * 1.5 = 120.
  for (const Case& c : cases) {
    m.context.ron = c.ron;
    m.context.seatWind = c.seat;
    mj::ExportYaku(m);
    EXPECT_EQ(r.limitClass, c.cls) << c.ron << " seat " << c.seat;
  }
}

TEST_F(MjTable, DrawnGameSettlement) {
  // With four players 30 changes hands: one tenpai player gets 10 from each of the others, and two
  // get 15 each. With inSuv set, computer 0 gains nothing though the others still lose 10. The
  // result is 1 when the dealer is tenpai, and 0 when nobody is.
  struct Case {
    const char* what;
    int32_t players, in_suv;
    bool com_tenpai[3];
    bool human_tenpai;
    int32_t com_scores[3], human_score, result;
  } cases[] = {
      {"4 players, the dealer alone", 4, 0, {true, false, false}, false, {30, -10, -10}, -10, 1},
      {"4 players, InSuv", 4, 1, {true, false, false}, false, {0, -10, -10}, -10, 1},
      {"4 players, all tenpai", 4, 0, {true, true, true}, true, {0, 0, 0}, 0, 1},
      {"4 players, two", 4, 0, {false, true, false}, true, {-15, 15, -15}, 15, 0},
      {"3 players, two", 3, 0, {true, false, false}, true, {15, -30, 0}, 15, 1},
      {"2 players, one", 2, 0, {false, false, false}, true, {-15, 0, 0}, 15, 0},
      {"nobody", 4, 0, {false, false, false}, false, {0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    TMjModule fresh;
    TMjRecords& r = fresh.records;
    r.table.playerCount = c.players;
    r.rules.inSuv = c.in_suv;
    for (int32_t i = 0; i < 3; ++i) {
      r.com[i].tenpai = c.com_tenpai[i];
      r.com[i].player.seatWind = i;  // computer 0 deals
    }
    r.human.seatWind = 3;
    // The computers' tenpai is given as a flag, but the human's is worked out from the tiles. The
    // first hand waits on 1m and 4m; the second has 13 tiles without a single complete group.
    SetHand(r.human.hand, c.human_tenpai ? "23m456p789s111z99p" : "13579m2468p1357s");
    EXPECT_EQ(mj::SettleDrawnGame(fresh), c.result) << c.what;
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(r.com[i].player.score, c.com_scores[i]) << c.what << " " << i;
    EXPECT_EQ(r.human.score, c.human_score) << c.what;
  }
}

}  // namespace
}  // namespace sorvin
