#include <gtest/gtest.h>

#include "mahjong/mj_evaluate.h"

namespace sorvin {
namespace {

struct Paid {
  int32_t ron, dealer_share, non_dealer_share, result;
};

// One reading of the given fu and han, scored for a dealer (seat 0) or a non-dealer.
Paid Score(int32_t fu, int32_t han, bool dealer) {
  TMjEvalContext c{};
  c.seatWind = dealer ? 0 : 2;
  TMjDecomposition readings[kMjMaxReadings + 1];
  readings[0].kind = kMjReadingMelds;
  readings[0].fu = fu;
  readings[0].han = han;
  TMjYakuList lists[kMjMaxReadings];
  int32_t result = ComputePoints(c, readings, lists);
  return {c.ron, c.dealerShare, c.nonDealerShare, result};
}

// The standard table in points: non-dealer ron, non-dealer own draw (non-dealers / dealer),
// dealer ron, dealer own draw (each).
struct TableRow {
  int32_t han, fu;
  int32_t ko_ron, ko_tsumo_ko, ko_tsumo_oya, oya_ron, oya_tsumo;
};

constexpr TableRow kStandardTable[] = {
    {1, 30, 1000, 300, 500, 1500, 500},
    {1, 40, 1300, 400, 700, 2000, 700},
    {1, 50, 1600, 400, 800, 2400, 800},
    {1, 60, 2000, 500, 1000, 2900, 1000},
    {1, 70, 2300, 600, 1200, 3400, 1200},
    {1, 80, 2600, 700, 1300, 3900, 1300},
    {1, 90, 2900, 800, 1500, 4400, 1500},
    {1, 100, 3200, 800, 1600, 4800, 1600},
    {1, 110, 3600, 900, 1800, 5300, 1800},
    {2, 20, 1300, 400, 700, 2000, 700},
    {2, 25, 1600, 400, 800, 2400, 800},
    {2, 30, 2000, 500, 1000, 2900, 1000},
    {2, 40, 2600, 700, 1300, 3900, 1300},
    {2, 50, 3200, 800, 1600, 4800, 1600},
    {2, 60, 3900, 1000, 2000, 5800, 2000},
    {2, 70, 4500, 1200, 2300, 6800, 2300},
    {2, 80, 5200, 1300, 2600, 7700, 2600},
    {2, 90, 5800, 1500, 2900, 8700, 2900},
    {2, 100, 6400, 1600, 3200, 9600, 3200},
    {2, 110, 7100, 1800, 3600, 10600, 3600},
    {3, 20, 2600, 700, 1300, 3900, 1300},
    {3, 25, 3200, 800, 1600, 4800, 1600},
    {3, 30, 3900, 1000, 2000, 5800, 2000},
    {3, 40, 5200, 1300, 2600, 7700, 2600},
    {3, 50, 6400, 1600, 3200, 9600, 3200},
    {3, 60, 7700, 2000, 3900, 11600, 3900},
    {3, 70, 8000, 2000, 4000, 12000, 4000},
    {3, 110, 8000, 2000, 4000, 12000, 4000},
    {4, 20, 5200, 1300, 2600, 7700, 2600},
    {4, 25, 6400, 1600, 3200, 9600, 3200},
    {4, 30, 7700, 2000, 3900, 11600, 3900},
    {4, 40, 8000, 2000, 4000, 12000, 4000},
    {4, 110, 8000, 2000, 4000, 12000, 4000},
    // The limit classes, whatever the fu.
    {5, 30, 8000, 2000, 4000, 12000, 4000},
    {6, 30, 12000, 3000, 6000, 18000, 6000},
    {7, 40, 12000, 3000, 6000, 18000, 6000},
    {8, 30, 16000, 4000, 8000, 24000, 8000},
    {10, 30, 16000, 4000, 8000, 24000, 8000},
    {11, 30, 24000, 6000, 12000, 36000, 12000},
    {12, 30, 24000, 6000, 12000, 36000, 12000},
    {13, 30, 32000, 8000, 16000, 48000, 16000},
    {100, 30, 32000, 8000, 16000, 48000, 16000},
    {200, 30, 64000, 16000, 32000, 96000, 32000},
    {300, 30, 96000, 24000, 48000, 144000, 48000},
    {400, 30, 96000, 24000, 48000, 144000, 48000},
};

TEST(MjScoring, StandardTableAndLimitClasses) {
  for (const TableRow& t : kStandardTable) {
    Paid ko = Score(t.fu, t.han, false);
    EXPECT_EQ(ko.ron * 100, t.ko_ron) << t.han << " han " << t.fu << " fu";
    EXPECT_EQ(ko.non_dealer_share * 100, t.ko_tsumo_ko) << t.han << " han " << t.fu << " fu";
    EXPECT_EQ(ko.dealer_share * 100, t.ko_tsumo_oya) << t.han << " han " << t.fu << " fu";
    EXPECT_EQ(ko.result, ko.ron);
    Paid oya = Score(t.fu, t.han, true);
    EXPECT_EQ(oya.ron * 100, t.oya_ron) << t.han << " han " << t.fu << " fu";
    EXPECT_EQ(oya.dealer_share * 100, t.oya_tsumo) << t.han << " han " << t.fu << " fu";
    EXPECT_EQ(oya.non_dealer_share, oya.dealer_share) << t.han << " han " << t.fu << " fu";
  }
}

TEST(MjScoring, FuIsRoundedUpExceptTwentyFive) {
  TMjEvalContext c{};
  c.seatWind = 1;
  TMjDecomposition readings[kMjMaxReadings + 1];
  TMjYakuList lists[kMjMaxReadings];
  readings[0] = {kMjReadingMelds};
  readings[0].fu = 32;
  readings[0].han = 1;
  readings[1] = {kMjReadingSevenPairs};
  readings[1].fu = 25;
  readings[1].han = 2;
  ComputePoints(c, readings, lists);
  EXPECT_EQ(readings[0].fu, 40);
  EXPECT_EQ(readings[0].ron, 13);
  EXPECT_EQ(c.fu, 25);  // the seven pairs pay 16 with more han
  EXPECT_EQ(c.ron, 16);
  EXPECT_EQ(c.dealerShare, 8);
  EXPECT_EQ(c.nonDealerShare, 4);
}

struct Reading {
  int32_t fu, han, first_yaku;
};

// Readings in order; returns the chosen ron and the first row's yaku of the choice.
std::pair<int32_t, int32_t> Choose(std::initializer_list<Reading> given) {
  TMjEvalContext c{};
  c.seatWind = 1;
  c.rows[0] = {kYakuReach, 1};  // a previous evaluation's row, cleared by the new one
  TMjDecomposition readings[kMjMaxReadings + 1];
  TMjYakuList lists[kMjMaxReadings];
  int32_t i = 0;
  for (const Reading& g : given) {
    readings[i].kind = kMjReadingMelds;
    readings[i].fu = g.fu;
    readings[i].han = g.han;
    lists[i].rows[0] = {g.first_yaku, g.han};
    ++i;
  }
  int32_t ron = ComputePoints(c, readings, lists);
  EXPECT_EQ(ron, c.ron);
  return {ron, c.rows[0].number};
}

TEST(MjScoring, ChoiceOfTheReading) {
  // More ron with fewer han (23 from 1 han 70 fu against 20 from 2 han 30 fu) is not taken.
  EXPECT_EQ(Choose({{30, 2, kYakuAllSimples}, {70, 1, kYakuPinfu}}),
            std::make_pair(20, int32_t{kYakuAllSimples}));
  // A tie goes to the later reading.
  EXPECT_EQ(Choose({{30, 2, kYakuAllSimples}, {30, 2, kYakuPinfu}}), std::make_pair(20, int32_t{kYakuPinfu}));
  EXPECT_EQ(Choose({{30, 2, kYakuAllSimples}, {40, 3, kYakuPinfu}}), std::make_pair(52, int32_t{kYakuPinfu}));
  // A reading without yaku (fu -1) ends the walk: the 3 han reading after it is never scored.
  EXPECT_EQ(Choose({{-1, 0, kYakuDora1}, {40, 3, kYakuPinfu}}), std::make_pair(0, int32_t{kYakuNone}));
  EXPECT_EQ(Choose({}), std::make_pair(0, int32_t{kYakuNone}));
}

TEST(MjScoring, ReferenceValues) {
  EXPECT_EQ(Score(30, 4, false).ron, 77);  // 1920 basic points stay below the limit
  EXPECT_EQ(Score(70, 3, false).ron, 80);
  EXPECT_EQ(Score(30, 200, false).ron, 640);
  Paid dealer6 = Score(30, 6, true);
  EXPECT_EQ(dealer6.ron, 180);
  EXPECT_EQ(dealer6.dealer_share, 60);
}

}  // namespace
}  // namespace sorvin
