/*
 * Checks the copying of script variables into the mahjong module's records and back. A typical
 * test declares the variables, changes some, and calls RunWithMjState, which imports, runs the
 * given function on the module and exports, as far as its mode allows. Rows of the binding table
 * tie a variable name to a field and a direction, and several tests depend on the row order.
 * Variables that cannot be used are reported in message boxes, which the tests answer in advance
 * and count.
 */
#include <gtest/gtest.h>

#include "host/crc32.h"
#include "mahjong/mj_bridge.h"
#include "platform/text_encoding.h"
#include "tests/mahjong/mj_test_support.h"
#include "tests/support/scripted_boxes.h"
#include "vm/values/var_table.h"

namespace sorvin {
namespace {

using test::MjVarShape;
using test::ScriptedBoxes;
using Bridge = test::MjVarStoreTest;

// A distinctive value for element i of binding row b.
int32_t Mark(size_t b, int32_t i) { return static_cast<int32_t>(1000 * (b + 1) + i); }

TEST_F(Bridge, NameCodesScopesAndRowCounts) {
  auto rows = MjVarBindings();
  ASSERT_EQ(rows.size(), 77u);
  int32_t imported = 0, exported = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Counts rows by what they are not, so a row that goes both ways counts twice. With 77 rows,
    // 66 imported leaves 11 export-only and 66 exported leaves 11 import-only, so 55 go both ways.
    imported += rows[i].direction != TMjDirection::kExportOnly;
    exported += rows[i].direction != TMjDirection::kImportOnly;
    // The name codes are a parallel table: entry i has to be the CRC-32 of the name in row i, or a
    // lookup would reach another row's variable.
    EXPECT_EQ(MjVarNameCodes()[i], Crc32String(rows[i].name)) << rows[i].name;
  }
  EXPECT_EQ(imported, 66);
  EXPECT_EQ(exported, 66);
  EXPECT_STREQ(rows[54].name, "@M_last_sute_pl@GLOBAL");
  EXPECT_EQ(MjBindingScope(rows[55]), kScopeEternal);  // "#kuitan@CONFIG"
  EXPECT_EQ(MjBindingScope(rows[64]), kScopeGlobal);   // "@ConEn@GLOBAL"
  EXPECT_EQ(MjBindingScope(rows[16]), kScopeGlobal);   // an array
}

TEST_F(Bridge, RoundTripKeepsEveryValueAndFillsTheRecords) {
  DeclareMjVariables();
  auto rows = MjVarBindings();
  for (size_t b = 0; b < rows.size(); ++b) {
    TValue* v = Var(rows[b].name);
    ASSERT_NE(v, nullptr) << rows[b].name;
    if (v->type == kTypeInt) {
      // Gives each cell a value that names its row and element, so a copy into the wrong place
      // shows. Row 22, element 33 holds 1000 * 23 + 33 = 23033.
      v->i = Mark(b, 0);
    } else {
      for (int32_t i = 0; i < rows[b].capacity(); ++i) v->arr->cells()[i].i = Mark(b, i);
    }
  }
  TMjModule m;
  // The function changes nothing, so what the export writes is what the import read.
  RunWithMjState(m, TMjBridgeMode::kImportExport, [](TMjModule&) { return 0; });
  const TMjRecords& r = m.records;
  EXPECT_EQ(r.human.score, Mark(0, 0));
  EXPECT_EQ(r.human.hand.tiles[13], Mark(1, 13));
  EXPECT_EQ(r.human.discards[39], Mark(4, 39));
  EXPECT_EQ(r.table.ura[11], Mark(17, 11));
  EXPECT_EQ(r.com[2].plan.planTiles[5], Mark(22, 2 * 14 + 5));  // row per computer
  EXPECT_EQ(r.com[1].plan.doNaki, Mark(26, 1));
  // Computers share one array, 40 discards each, so computer 2 starts at element 2 * 40 = 80.
  EXPECT_EQ(r.com[2].player.discards[0], Mark(30, 80));
  EXPECT_EQ(r.com[0].level, Mark(39, 0));
  EXPECT_EQ(r.table.lastDiscarder, Mark(54, 0));
  EXPECT_EQ(r.rules.kuitan, Mark(55, 0));
  EXPECT_EQ(r.rules.inSuv, Mark(65, 0));
  // Rows 0 to 65 are the imported ones. The rule rows among them, 55 to 65, are not written back,
  // so they keep their marks as well.
  for (size_t b = 0; b < 66; ++b) {
    TValue* v = Var(rows[b].name);
    for (int32_t i = 0; i < rows[b].capacity(); ++i) {
      int32_t got = v->type == kTypeInt ? v->i : v->arr->cells()[i].i;
      EXPECT_EQ(got, Mark(b, i)) << rows[b].name << "[" << i << "]";
    }
  }
  // The result variables are written from the result block, which starts at 0.
  for (size_t b = 66; b < rows.size(); ++b) {
    TValue* v = Var(rows[b].name);
    EXPECT_EQ(v->type == kTypeInt ? v->i : v->arr->cells()[0].i, 0) << rows[b].name;
  }
}

TEST_F(Bridge, RuleRowsAreImportOnlyAndResultRowsExportOnly) {
  DeclareMjVariables();
  Var("#kuitan@CONFIG")->i = 1;
  Var("@ConEn@GLOBAL")->i = 1;
  Var("@M_yaku_score@GLOBAL")->i = 77;  // a script write the module never sees
  TMjModule m;
  RunWithMjState(m, TMjBridgeMode::kImportExport, [](TMjModule& mm) {
    EXPECT_EQ(mm.records.rules.kuitan, 1);
    EXPECT_EQ(mm.records.result.ron, 0);
    // Clears the rules inside the module. The script's variables must still read 1 afterwards,
    // which shows that the export passes over the rule rows.
    mm.records.rules.kuitan = 0;
    mm.records.rules.conEn = 0;
    mm.records.result.ron = 50;
    mm.records.result.nonDealerShare = 13;
    mm.records.result.dealerShare = 25;
    return 0;
  });
  EXPECT_EQ(Var("#kuitan@CONFIG")->i, 1);
  EXPECT_EQ(Var("@ConEn@GLOBAL")->i, 1);
  EXPECT_EQ(Var("@M_yaku_score@GLOBAL")->i, 50);
  // The context keeps ron, dealer, non-dealer; the variables take ron, non-dealer, dealer.
  EXPECT_EQ(Var("@M_yaku_score_ko@GLOBAL")->i, 13);
  EXPECT_EQ(Var("@M_yaku_score_oya@GLOBAL")->i, 25);
}

TEST_F(Bridge, ArraySizesOtherThanTheFields) {
  // One array is longer than its 14-slot field and the other shorter than its 40-slot field; the
  // copy has to stop at the smaller size in both directions.
  DeclareMjVariables({{"@M_my_pre_te#@GLOBAL", {.dim1 = 20}}, {"@M_my_sute#@GLOBAL", {.dim1 = 10}}});
  TValue* tiles = Var("@M_my_pre_te#@GLOBAL");
  for (int32_t i = 0; i < 20; ++i) tiles->arr->cells()[i].i = 100 + i;
  TValue* discards = Var("@M_my_sute#@GLOBAL");
  for (int32_t i = 0; i < 10; ++i) discards->arr->cells()[i].i = 200 + i;
  TMjModule m;
  // A marker in the first slot past the 10 cells of the short array; an import that ran on or
  // cleared the rest would change it.
  m.records.human.discards[10] = 555;
  ImportMjState(m);
  EXPECT_EQ(m.records.human.hand.tiles[13], 113);
  EXPECT_EQ(m.records.human.discards[9], 209);
  EXPECT_EQ(m.records.human.discards[10], 555);  // beyond the shorter array: left as it was
  for (int32_t& t : m.records.human.hand.tiles) t = 7;
  ExportMjState(m);
  EXPECT_EQ(tiles->arr->cells()[13].i, 7);
  // The export wrote 14 cells, so cells 14 to 19 still hold 114 to 119.
  for (int32_t i = 14; i < 20; ++i) EXPECT_EQ(tiles->arr->cells()[i].i, 100 + i);
}

TEST_F(Bridge, TwoDimensionalArraysUseTheirTwoFastestDimensionsOnly) {
  // A 3-row array with 2 planes: only the first plane (42 elements) is copied.
  DeclareMjVariables({{"@M_com_pre_te#@GLOBAL", {.where = MjVarShape::kMissing}}});
  TValue v;
  v.name = Crc32String("@M_com_pre_te#@GLOBAL");
  v.scope = kScopeGlobal;
  v.type = kTypeIntArray;
  // Two planes of 3 rows by 14 make 84 cells. The last slot of computer 2 is cell 2 * 14 + 13 =
  // 41, and cell 42 opens the second plane.
  v.arr = NewRefArray(2, 3, 14);
  for (int32_t i = 0; i < 84; ++i) v.arr->cells()[i].i = i;
  TVarTable& g = GlobalVariables();
  // The table entry and the local v point to the same array, so the export can be checked through
  // v.arr.
  g.items[AppendVariable(g, v.name, kScopeGlobal)] = v;
  TMjModule m;
  ImportMjState(m);
  EXPECT_EQ(m.records.com[2].player.hand.tiles[13], 41);
  for (int32_t& t : m.records.com[0].player.hand.tiles) t = -5;
  ExportMjState(m);
  EXPECT_EQ(v.arr->cells()[0].i, -5);
  EXPECT_EQ(v.arr->cells()[42].i, 42);
}

TEST_F(Bridge, EternalRuleVariablesAreNotFoundAmongTheGlobals) {
  // Puts a rule variable and a score variable in the scope where the bridge does not look for
  // them.
  DeclareMjVariables({{"#kuitan@CONFIG", {.where = MjVarShape::kOtherScope}},
                      {"@M_my_score@GLOBAL", {.where = MjVarShape::kOtherScope}}});
  ScriptedBoxes boxes;
  for (int k = 0; k < 3; ++k) boxes.Answer(BoxAnswer::kOk);
  // Sets the misplaced variable to 1; kuitan staying 0 below proves that this value was not picked
  // up.
  VarInScope("#kuitan@CONFIG", kScopeGlobal)->i = 1;
  TMjModule m;
  RunWithMjState(m, TMjBridgeMode::kImportExport, [](TMjModule&) { return 0; });
  EXPECT_EQ(m.records.rules.kuitan, 0);
  // The import reports the score row, then the rule row; the export reports only the score, since
  // the rule row is import-only.
  EXPECT_EQ(boxes.TextsUtf8(), (std::vector<std::string>{"item[@M_my_score@GLOBAL]が発見できませんでした",
                                                         "item[#kuitan@CONFIG]が発見できませんでした",
                                                         "item[@M_my_score@GLOBAL]が発見できませんでした"}));
}

TEST_F(Bridge, MissingVariablesGiveOneBoxPerCopyAndKeepTheField) {
  DeclareMjVariables({{"@M_my_kaze@GLOBAL", {.where = MjVarShape::kMissing}},
                      {"@InSuv@GLOBAL", {.where = MjVarShape::kMissing}}});
  ScriptedBoxes boxes;
  for (int k = 0; k < 7; ++k) boxes.Answer(BoxAnswer::kOk);
  TMjModule m;
  // Values that differ from the reset state, so a missing variable that was copied as zero would
  // be noticed.
  m.records.human.seatWind = 2;
  m.records.rules.inSuv = 1;
  RunWithMjState(m, TMjBridgeMode::kImportExport, [](TMjModule&) { return 0; });
  EXPECT_EQ(boxes.shown().size(), 3u);  // wind on import and export, the rule row on import
  EXPECT_EQ(m.records.human.seatWind, 2);
  EXPECT_EQ(m.records.rules.inSuv, 1);
  RunWithMjState(m, TMjBridgeMode::kImportOnly, [](TMjModule&) { return 0; });  // mj_can_kan
  // An import alone adds one box for the wind and one for the rule row: 3 + 2 = 5.
  EXPECT_EQ(boxes.shown().size(), 5u);
  // With nothing copied there is no box, and the function's own result comes back to the caller.
  EXPECT_EQ(RunWithMjState(m, TMjBridgeMode::kNone, [](TMjModule&) { return 3; }), 3);  // mj_get_nanido
  EXPECT_EQ(boxes.shown().size(), 5u);
  EXPECT_EQ(boxes.TextsUtf8()[1], "item[@InSuv@GLOBAL]が発見できませんでした");
  EXPECT_EQ(Var("@M_my_kaze@GLOBAL"), nullptr);  // never created
}

// Reading an int as an array pointer would crash, and ints written into a string array would
// break its references: another type is skipped like a missing variable, with its box.
TEST_F(Bridge, WrongTypedVariablesAreSkipped) {
  // Covers both mix-ups of int and array, plus arrays of strings and floats where ints belong. The
  // one-cell int array shows that even a matching size does not make up for the type.
  DeclareMjVariables({{"@M_my_pre_te#@GLOBAL", {.type = kTypeStringArray}},
                      {"@M_my_score@GLOBAL", {.type = kTypeIntArray, .dim1 = 1}},
                      {"@M_dora#@GLOBAL", {.type = kTypeInt}},
                      {"@M_yaku_no#@GLOBAL", {.type = kTypeFloatArray}}});
  ScriptedBoxes boxes;
  for (int k = 0; k < 7; ++k) boxes.Answer(BoxAnswer::kOk);
  TMjModule m;
  m.records.human.score = 250;
  RunWithMjState(m, TMjBridgeMode::kImportExport, [](TMjModule&) { return 0; });
  EXPECT_EQ(boxes.shown().size(), 7u);  // three rows both ways, the result row on export
  EXPECT_EQ(m.records.human.score, 250);
  EXPECT_EQ(m.records.table.dora[0], kMjEndOfList);
  TValue* tiles = Var("@M_my_pre_te#@GLOBAL");
  EXPECT_EQ(tiles->type, kTypeStringArray);
  // The string reference is still readable, so the export put no ints over it.
  EXPECT_STREQ(tiles->arr->cells()[0].str->text(), "x");
  EXPECT_EQ(Var("@M_dora#@GLOBAL")->i, 0);
}

TEST_F(Bridge, FreshModuleStartsAtZeroWithEmptyIndicatorLists) {
  TMjModule m;
  m.records.human.score = 9;
  // A reset has to put the end mark in slot 0 of both indicator lists, because a plain 0 there
  // would not end the list.
  ResetMjModule(m);
  EXPECT_EQ(m.records.human.score, 0);
  EXPECT_EQ(m.records.table.dora[0], kMjEndOfList);
  EXPECT_EQ(m.records.table.ura[0], kMjEndOfList);
  EXPECT_EQ(m.records.table.dora[1], 0);
  // The scoring context and GetWaitList have to refer to the same list, or waits found through the
  // module would not reach the context.
  EXPECT_EQ(m.context.waits, GetWaitList(m));
  EXPECT_EQ(MjPlayerCount(m.records.table), 4);  // 0 plays as four
  m.records.table.playerCount = 3;
  EXPECT_EQ(MjPlayerCount(m.records.table), 3);
  // Five is out of range and falls back to four, as zero does.
  m.records.table.playerCount = 5;
  EXPECT_EQ(MjPlayerCount(m.records.table), 4);
}

}  // namespace
}  // namespace sorvin
