#include <gtest/gtest.h>

#include <string>

#include "mahjong/mj_completion.h"
#include "mahjong/mj_evaluate.h"
#include "tests/mahjong/mj_test_support.h"
#include "tests/support/mahjong_hands.h"

namespace sorvin {
namespace {

using test::MjTileCodes;
using test::SetHand;

struct Situation {
  bool tsumo = false;
  int32_t seat = 1;  // South: a non-dealer
  int32_t round = 0;
  int32_t reach = 0;
  bool ippatsu = false;
  bool first_turn = false;
  bool last_tile = false;
  bool after_kan = false;
  const char* dora = "";
  const char* ura = "";
  int32_t players = 4;
  TMjRules rules = {};  // conEn 0: kuitan, tumopin, uradora and kandora act as on
};

void SetIndicators(int32_t (&list)[kMjIndicators], const char* text) {
  std::vector<int32_t> codes = MjTileCodes(text);
  for (int32_t& d : list) d = kMjEndOfList;
  for (size_t i = 0; i < codes.size(); ++i) list[i] = codes[i];
}

// The human's hand in the situation, evaluated.
int32_t Evaluate(TMjModule& m, const char* hand, const Situation& s) {
  TMjRecords& r = m.records;
  SetHand(r.human.hand, hand);
  r.human.seatWind = s.seat;
  r.human.reach = s.reach;
  r.human.reachJustDeclared = s.ippatsu;
  r.table.roundWind = s.round;
  r.table.ownDraw = s.tsumo;
  r.table.firstTurn = s.first_turn;
  r.table.lastTile = s.last_tile;
  r.table.kanJustMade = s.after_kan;
  r.table.playerCount = s.players;
  SetIndicators(r.table.dora, s.dora);
  SetIndicators(r.table.ura, s.ura);
  r.rules = s.rules;
  return EvaluatePlayerHand(m, kMjHuman);
}

std::string RowsText(const TYakuRow (&rows)[kMjYakuRows]) {
  std::string out;
  for (const TYakuRow& row : rows) {
    if (row.number == kYakuNone) continue;
    if (!out.empty()) out += ' ';
    out += YakuNameUtf8(row.number) + std::to_string(row.han);
  }
  return out;
}

TMjRules SwitchesInForce(int32_t kuitan, int32_t tumopin, int32_t uradora, int32_t kandora, int32_t akau) {
  TMjRules r{};
  r.conEn = 1;
  r.kuitan = kuitan;
  r.tumopin = tumopin;
  r.uradora = uradora;
  r.kandora = kandora;
  r.akau = akau;
  return r;
}

TMjRules AkauOnly() {
  TMjRules r{};
  r.akau = 1;
  return r;
}

struct YakuCase {
  const char* hand;
  Situation s;
  const char* rows;
  int32_t fu, han, ron;
};

TEST(MjEvaluation, YakuFuAndDoraTable) {
  const YakuCase cases[] = {
      {"23m456p789p234s55s +4m", {}, "平和1", 30, 1, 10},
      {"23m456p789p234s55s +4m", {.tsumo = true}, "平和1 自摸1", 20, 2, 13},
      {"23m456p789p234s55s +4m",
       {.tsumo = true, .rules = SwitchesInForce(1, 1, 1, 1, 0)},
       "平和1 自摸1",
       20,
       2,
       13},
      // Pinfu by own draw off: the reading keeps its 22 fu.
      {"23m456p789p234s55s +4m",
       {.tsumo = true, .rules = SwitchesInForce(1, 0, 1, 1, 0)},
       "自摸1",
       30,
       1,
       10},
      {"12m456p789p234s55s +3m", {.reach = 1}, "立直1", 40, 1, 13},  // edge wait +2
      // Shanpon ron: the completed triplet is worth 2, the wait still adds 2.
      {"22m33p456p678s234s +2m", {}, "タンヤオ1", 40, 1, 13},
      {"111m333p555s22s77z +2s", {.tsumo = true}, "四暗刻100", 50, 100, 320},
      {"111m333p555s22s77z +2s", {}, "三暗刻2 対々和2", 60, 4, 80},
      {"111m333p555s222s7z +7z", {}, "四暗刻単騎200", 60, 200, 640},
      // A pair of the seat wind that is also the round wind adds 2, not 4.
      {"23m456p789p234s11z +4m", {.seat = 0, .reach = 1}, "立直1", 40, 1, 20},
      {"223344m234p23s66s +4s",
       {.tsumo = true, .reach = 1, .ippatsu = true, .last_tile = true, .dora = "1m"},
       "立直1 一発1 平和1 三色同順2 一盃口1 タンヤオ1 ハイテイ1 その他3",
       20,
       11,
       240},
      // An open all-runs hand at 1 han 20 fu counts 30 fu.
      {"23m456p55s +4m | chi 678p | chi 234s", {}, "タンヤオ1", 30, 1, 10},
      {"23m456p55s +4m | chi 678p | chi 234s", {.rules = SwitchesInForce(0, 1, 1, 1, 0)}, "", 0, 0, 0},
      // The successor kind as a kan counts 4.
      {"234m456p23s55s +4s | ankan 7777p", {.reach = 1, .dora = "6p"}, "立直1 タンヤオ1 ドラ４4", 50, 6, 120},
      // Red fives count in every two-player game, elsewhere only with akau and the switches in force.
      {"234m406p678s23s55s +4s",
       {.reach = 1, .players = 2, .rules = SwitchesInForce(1, 1, 1, 1, 0)},
       "立直1 平和1 タンヤオ1 ドラ1",
       30,
       4,
       77},
      {"234m406p678s23s55s +4s",
       {.reach = 1, .rules = SwitchesInForce(1, 1, 1, 1, 0)},
       "立直1 平和1 タンヤオ1",
       30,
       3,
       39},
      {"234m406p678s23s55s +4s",
       {.reach = 1, .rules = SwitchesInForce(1, 1, 1, 1, 1)},
       "立直1 平和1 タンヤオ1 ドラ1",
       30,
       4,
       77},
      {"234m406p678s23s55s +4s", {.reach = 1, .rules = AkauOnly()}, "立直1 平和1 タンヤオ1", 30, 3, 39},
      {"234m456p678s23s55s +4s", {.reach = 1, .dora = "4s4s4s"}, "立直1 平和1 タンヤオ1 ドラ爆6", 30, 9, 160},
      // 混老頭 takes the row of the チャンタ it replaces.
      {"111m999p2z +2z | pon 999s | pon 111z", {}, "対々和2 混老頭2 東1", 50, 5, 80},
      // A yakuman leaves out the ordinary yaku and the dora.
      {"555666777z23m44p +1m", {.reach = 1, .dora = "5z"}, "大三元100", 60, 100, 320},
      {"19m19p19s1234567z +1m", {}, "国士無双100", 30, 100, 320},
      {"19m19p19s1234567z +1m",
       {.tsumo = true, .seat = 0, .first_turn = true},
       "天和100 国士無双100",
       30,
       200,
       960},
      {"23m456p789p234s55s +4m", {.first_turn = true}, "人和100", 30, 100, 320},  // a non-dealer's first ron
      {"23m456p789p234s55s +4m", {.seat = 0, .first_turn = true}, "平和1", 30, 1, 15},
      {"224466m3355p88s7s +7s", {.tsumo = true}, "七対子2 タンヤオ1 自摸1", 25, 4, 64},
      {"123m456m5z +5z | pon 999m | chi 789m", {}, "混一色2 一気通貫1", 30, 3, 39},
      {"111m234m567m66m99m +9m", {}, "清一色6", 50, 6, 120},
      {"1112345678999m +5m", {}, "九連宝燈100", 50, 100, 320},
      {"222z444z234m567p5s +5s", {.tsumo = true, .seat = 3, .round = 1}, "自摸1 南1 北1", 40, 3, 52},
      {"234m567p5s +5s | pon 111z | pon 999p", {.seat = 0}, "ダブ東2", 30, 2, 29},
      {"111m222m333m444m5z +5z", {}, "四暗刻単騎200 四連刻100", 60, 300, 960},
      {"2233445566778p +8p", {}, "大車輪100", 30, 100, 320},
      {"5m +5m | kan 9999m | kan 8888m | pon 777m | pon 111m", {}, "百万石100", 60, 100, 320},
      {"223344s666s888s6z +6z", {}, "緑一色100", 50, 100, 320},
      {"555z666z77z234m56p +7p", {}, "小三元2 白1 発1", 50, 4, 80},
      {"234m5p +5p | ankan 1111z | kan 2222s | ankan 9999p", {}, "三槓子2 東1", 100, 3, 80},
      {"222m333m444m67p55s +8p", {}, "三連刻2 三暗刻2 タンヤオ1", 50, 5, 80},
      {"123m789m123p789s9p +9p", {}, "ジュンチャン3", 40, 3, 52},
      {"234m567p5s +5s | ankan 6666s | pon 888p",
       {.tsumo = true, .after_kan = true},
       "タンヤオ1 嶺上開花1",
       50,
       2,
       32},
  };
  for (const YakuCase& c : cases) {
    TMjModule m;
    int32_t ron = Evaluate(m, c.hand, c.s);
    EXPECT_EQ(RowsText(m.context.rows), c.rows) << c.hand;
    EXPECT_EQ(m.context.fu, c.fu) << c.hand;
    EXPECT_EQ(m.context.han, c.han) << c.hand;
    EXPECT_EQ(ron, c.ron) << c.hand;
  }
}

}  // namespace
}  // namespace sorvin

namespace sorvin {
namespace {

std::string DoraListText(const TMjModule& m) {
  std::string out;
  for (int32_t d : m.work.dora) out += std::to_string(d) + " ";
  return out;
}

TEST(MjEvaluation, DoraListFollowsTheSwitchesAndReach) {
  const char* hand = "23m456p789p234s55s +4m";
  struct Case {
    int32_t reach;
    TMjRules rules;
    const char* leading;  // the list's first entries
  };
  const Case cases[] = {
      {0, {}, "10 20 -1 "},                                     // no ura outside reach
      {1, {}, "10 20 210 220 -1 "},                             // switches not in force: all of them
      {1, SwitchesInForce(1, 1, 0, 1, 0), "10 20 -1 "},         // uradora off
      {1, SwitchesInForce(1, 1, 1, 0, 0), "10 210 -1 -1 -1 "},  // kandora off: first dora, first ura
      {0, SwitchesInForce(1, 1, 1, 0, 0), "10 -1 -1 "},
  };
  for (const Case& c : cases) {
    TMjModule m;
    Evaluate(m, hand, Situation{.reach = c.reach, .dora = "1m2m", .ura = "1s2s", .rules = c.rules});
    EXPECT_EQ(DoraListText(m).substr(0, std::string(c.leading).size()), c.leading) << c.reach;
  }
}

// Twelve dora and twelve ura indicators without a -1 fill all 24 entries; counting must stop there.
TEST(MjEvaluation, FullIndicatorListsStayInBounds) {
  TMjModule m;
  Situation s{.reach = 1, .dora = "111111111111m", .ura = "111111111111s"};
  EXPECT_GT(Evaluate(m, "23m456p789p234s55s +4m", s), 0);
  EXPECT_EQ(RowsText(m.context.rows), "立直1 平和1 ドラ爆24");  // 2m and 2s, each twelve times
}

TEST(MjEvaluation, SevenPairsReadingIsListedBesideFewerThanThreeMeldReadings) {
  TMjModule m;
  EXPECT_EQ(Evaluate(m, "223344p556677s1z +1z", {}), 52);
  EXPECT_EQ(m.work.readings[0].kind, kMjReadingMelds);
  EXPECT_EQ(m.work.readings[1].kind, kMjReadingSevenPairs);
  EXPECT_EQ(m.work.readings[2].kind, kMjReadingEnd);
  EXPECT_EQ(RowsText(m.context.rows), "二盃口3");  // 52 beats the seven pairs' 16
  EXPECT_EQ(RowsText(m.work.lists[1].rows), "七対子2");
}

TEST(MjEvaluation, DoraAloneDoNotWin) {
  TMjModule m;
  EXPECT_EQ(Evaluate(m, "12m456p789p234s55s +3m", {.dora = "1m"}), 0);
  EXPECT_EQ(m.work.readings[0].fu, -1);
  EXPECT_EQ(m.work.readings[0].han, 1);
}

TEST(MjEvaluation, IncompleteHandKeepsThePreviousResult) {
  TMjModule m;
  ASSERT_EQ(Evaluate(m, "23m456p789p234s55s +4m", {}), 10);
  EXPECT_EQ(Evaluate(m, "23m456p789p234s55s +9m", {}), 0);
  EXPECT_EQ(RowsText(m.context.rows), "平和1");
  EXPECT_EQ(m.context.ron, 10);
}

TEST(MjEvaluation, ComputerHandsAndOtherPlayers) {
  TMjModule m;
  TMjComputer& com = m.records.com[1];
  SetHand(com.player.hand, "23m456p789p234s55s +4m");
  com.player.seatWind = 0;
  com.player.reach = 1;
  EXPECT_EQ(EvaluatePlayerHand(m, 1), 29);  // a dealer's reach and pinfu: 2 han 30 fu
  EXPECT_EQ(m.context.hand, &com.player.hand);
  EXPECT_EQ(EvaluatePlayerHand(m, 4), 0);
  EXPECT_EQ(EvaluatePlayerHand(m, -1), 0);
}

// Call flags on slot 12 (a fifth group) used to write a fifth meld past the four entries.
TEST(MjEvaluation, FifthCalledGroupIsNoReading) {
  TMjModule m;
  TMjHand& h = m.records.human.hand;
  SetHand(h, "11m | pon 222m | pon 333m | pon 444m | pon 555m");
  h.callFlags[1] = h.callFlags[2] = 0;    // the 22m of the first group read as the pair
  h.callFlags[12] = h.callFlags[13] = 4;  // and slot 12 as the fifth group
  ASSERT_EQ(TestCompleteHand(h), kMjShapeMelds);
  TMjDecomposition readings[kMjMaxReadings + 1];
  EXPECT_EQ(DecomposeHand(h, readings), 0);
}

}  // namespace
}  // namespace sorvin
