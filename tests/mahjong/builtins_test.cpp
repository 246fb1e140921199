// The mahjong built-ins through the dispatcher, with the bridged variables declared as a game's
// scripts declare them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/crc32.h"
#include "mahjong/builtins/builtin_families.h"
#include "mahjong/mj_module.h"
#include "tests/mahjong/mj_test_support.h"
#include "tests/support/assembler.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/vm_run_state.h"
#include "tests/vm/vm_fixture.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/dispatch/builtin_seam.h"
#include "vm/errors/script_error.h"
#include "vm/exec/run_mode.h"
#include "vm/objects/script_object.h"
#include "vm/values/var_table.h"

namespace sorvin {
namespace {

using test::ScriptedMjRandom;

// An expected table row; argc also picks the argument list used for the trial call.
struct KnownId {
  uint32_t id;
  const char* name;
  int32_t argc;
};

// The fixed ids; they are not name codes and cannot be derived from the names.
constexpr KnownId kIds[] = {
    {0x269bda78, "mj_com_plan_hands", 0},
    {0x0692314a, "mj_get_nanido", 0},
    {0x140c298e, "mj_get_game_speed", 0},
    {0x1f5a14d4, "mj_set_kaze", 0},
    {0xebb5886c, "mj_sort_hand", 1},
    {0xf5e5be93, "mj_deal_my_hand", 0},
    {0x2c18d5a9, "mj_can_reach", 0},
    {0xb758ac4e, "mj_can_kan", 1},
    {0x5c9761c5, "mj_can_win", 0},
    {0x850eecf4, "mj_do_kan", 2},
    {0xd481e1a2, "mj_do_pon", 2},
    {0xe5a2ce14, "mj_do_chi", 3},
    {0x6ddeb30e, "mj_is_furiten", 1},
    {0x23d5d11d, "mj_count_waits", 1},
    {0xe316a8f2, "mj_export_yaku", 0},
    {0x50cd2dca, "mj_settle_drawn_game", 0},
    {0xfaf17b1c, "mj_new_wall", 0},
    {0xd583668c, "mj_my_draw", 0},
    {0x2e99e98c, "mj_add_kandora", 0},
    {0x62442ec6, "mj_wall_draw", 0},
    {0xda60f137, "mj_wall_return", 1},
    {0xf0fd9886, "mj_com_draw", 1},
    {0x45e32ea6, "mj_com_discard_slot", 1},
    {0xbef4edfa, "mj_com_advance_hand", 2},
    {0x0d36e2a7, "mj_com_complete_hand", 1},
    {0xbb9d7a7f, "mj_com_reset_hand", 1},
    {0xaefc64da, "mj_com_eval_hand", 1},
    {0xca5c98f2, "mj_com_try_pon", 1},
    {0xfb7fb744, "mj_com_try_chi", 1},
};

// Calls single built-ins through the dispatcher on the value stack, with the shared module reset
// around each test.
class MjBuiltins : public test::VmFixture {
 protected:
  void SetUp() override {
    VmFixture::SetUp();
    // Starts from an empty registry, so that only the mahjong family is found.
    ClearBuiltinRegistry();
    ASSERT_TRUE(RegisterBuiltinFamily(kMahjongBuiltins));
    ResetMjModule(MjModule());
    previous_ = SetMjRandom(MjModule(), &random);
  }
  void TearDown() override {
    // The module outlives the fixture while random is a member of it, so the earlier source has to
    // go back before the fixture is destroyed.
    SetMjRandom(MjModule(), previous_);
    ResetMjModule(MjModule());
    ClearBuiltinRegistry();
    VmFixture::TearDown();
  }
  int32_t Call(uint32_t id, std::initializer_list<int32_t> args) {
    // Pushes the last argument first, which leaves the first one on top: {0, 10} is pushed as 10,
    // then 0.
    for (auto it = std::rbegin(args); it != std::rend(args); ++it) PushInt(*it);
    const int32_t before = StackTop();
    int32_t until = 0, aux = 0;
    EXPECT_FALSE(DispatchBuiltin(id, static_cast<int32_t>(args.size()), false, &until, &aux));  // never waits
    // The handler takes its arguments and leaves one result. With two arguments the top ends one
    // lower than before the call, and with none it ends one higher.
    EXPECT_EQ(StackTop(), before - static_cast<int32_t>(args.size()) + 1) << std::hex << id;
    // Reads the result before the pop, since the top then belongs to another value or to none.
    int32_t r = TopValue()->i;
    PopValue();
    return r;
  }
  ScriptedMjRandom random;
  TMjRandom* previous_ = nullptr;
};

TEST_F(MjBuiltins, EveryFixedIdReachesItsHandlerAndPushesOneInt) {
  EXPECT_TRUE(CheckBuiltinFamily(kMahjongBuiltins).empty());
  // Equal sizes, together with the lookup of each id below, catch a row that was added to the
  // family but not to this list.
  EXPECT_EQ(kMahjongBuiltins.rows.size(), std::size(kIds));
  test::DeclareMjVariablesInStore();
  test::FindMjVar("@M_maj_mode@GLOBAL")->i = 2;
  // The calls draw varying amounts of random numbers, so a seeded source serves better here than a
  // scripted queue.
  test::SeededMjRandom seeded(3);
  SetMjRandom(MjModule(), &seeded);
  for (const KnownId& k : kIds) {
    const TBuiltinRow* row = FindBuiltin(k.id);
    ASSERT_NE(row, nullptr) << k.name;
    EXPECT_STREQ(row->name, k.name);
    EXPECT_NE(row->handler, nullptr) << k.name;
    EXPECT_NE(k.id, Crc32String(k.name));
    // Indexed by argc: two arguments give {0, 10}, three give {0, 10, 1}. The leading 0 is a
    // seated computer where a handler takes a player.
    std::initializer_list<int32_t> args[] = {{}, {0}, {0, 10}, {0, 10, 1}};
    Call(k.id, args[k.argc]);
  }
  EXPECT_TRUE(errors().empty());
}

// mj_get_nanido copies nothing, mj_can_kan only imports, the others import and export: each
// missing variable shows one box per copy.
TEST_F(MjBuiltins, BridgeModesByBuiltin) {
  test::DeclareMjVariablesInStore({{"@M_my_score@GLOBAL", {test::MjVarShape::kMissing}}});
  test::ScriptedBoxes boxes;
  for (int k = 0; k < 3; ++k) boxes.Answer(BoxAnswer::kOk);
  Call(0x0692314a, {});
  EXPECT_EQ(boxes.shown().size(), 0u);
  Call(0xb758ac4e, {1});
  EXPECT_EQ(boxes.shown().size(), 1u);
  Call(0x5c9761c5, {});
  // One missing variable costs two boxes when it is imported and exported: 1 + 2 = 3.
  EXPECT_EQ(boxes.shown().size(), 3u);
}

TEST_F(MjBuiltins, InvalidPlayersAnswerZeroAndChangeNothing) {
  test::DeclareMjVariablesInStore();
  TValue* tiles = test::FindMjVar("@M_com_pre_te#@GLOBAL");
  // A marker in computer 0's first tile; it must come through all the refused calls.
  tiles->arr->cells()[0].i = 555;
  for (uint32_t id :
       {0xebb5886cu, 0x6ddeb30eu, 0x23d5d11du, 0xf0fd9886u, 0x45e32ea6u, 0xbb9d7a7fu, 0xca5c98f2u}) {
    // Tries one below the range, one above it and a huge value, which would land far outside the
    // player arrays if it were used as an index.
    for (int32_t p : {-1, 4, 1 << 30}) EXPECT_EQ(Call(id, {p}), 0) << std::hex << id << " " << p;
  }
  test::FindMjVar("@M_maj_mode@GLOBAL")->i = 2;
  EXPECT_EQ(Call(0xbb9d7a7f, {1}), 0);  // computer 1 sits only with 3 or 4 players
  EXPECT_EQ(tiles->arr->cells()[0].i, 555);
  EXPECT_EQ(random.draws(), 0);
}

// Gives the assembler the id for a built-in's name. The ids cannot be computed from names, so it
// searches the family's rows and answers nullopt for an unknown name.
std::optional<uint32_t> MahjongId(std::string_view name) {
  for (const TBuiltinRow& r : kMahjongBuiltins.rows) {
    if (name == r.name) return r.id;
  }
  return std::nullopt;
}

int32_t Global(const char* name) {
  const TValue* v = FindGlobalVariableByHash(Crc32String(name));
  // A variable that does not exist reads as -999, a value no check here expects, so it fails
  // plainly instead of passing as 0.
  return v ? v->i : -999;
}

// The error sink captures nothing and so needs a list it can reach from outside the fixture. The
// list lasts across tests, which is why SetUp clears it.
std::vector<std::string>& Reports() {
  static std::vector<std::string> r;
  return r;
}

// An interpreter run with the dispatcher installed and the mahjong family registered.
class MjScript : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearBuiltinRegistry();
    InstallBuiltinDispatcher();
    ASSERT_TRUE(RegisterBuiltinFamily(kMahjongBuiltins));
    Reports().clear();
    previous_sink_ = SetScriptErrorSink([](const std::string& t) { Reports().push_back(t); });
    SetRunMode(0);
    ResetMjModule(MjModule());
    previous_ = SetMjRandom(MjModule(), &random);
    test::StartVmRunState();
  }
  void TearDown() override {
    // Ends the run state first, while the dispatcher, the random source and the error sink are
    // still in place.
    test::EndVmRunState();
    SetMjRandom(MjModule(), previous_);
    ResetMjModule(MjModule());
    SetRunMode(-2);
    SetScriptErrorSink(previous_sink_);
    SetSelfManagingLookup(nullptr);
    SetBuiltinLookup(nullptr);
    ClearBuiltinRegistry();
  }
  ScriptedMjRandom random;
  TMjRandom* previous_ = nullptr;
  ScriptErrorSink previous_sink_ = nullptr;
};

// One hand played by a script: a sorted wall deals the human 1111m2222m3333m4m, reach is
// declared, the own draw brings the second 4m and the win is handed to the result block.
TEST_F(MjScript, PlaysOneHandThroughTheBuiltins) {
  // The script has to build the wall before it deals. It stores the drawn tile in slot 13 of the
  // hand itself, since the win test reads the hand from the variables, and it exports the result
  // last.
  constexpr const char* kProgram = R"(.entry main
.func $main@T main
main:
  push_int 4
  setd.let.i @M_maj_mode@GLOBAL
  syscall_discard mj_new_wall 0
  syscall_discard mj_set_kaze 0
  syscall_discard mj_deal_my_hand 0
  syscall mj_can_reach 0
  setd.let.i @can_reach
  push_int 1
  setd.let.i @M_my_is_reach@GLOBAL
  syscall mj_my_draw 0
  setd.let.i @drawn
  load @drawn:int
  push_int 13
  esetd.let.i @M_my_pre_te#@GLOBAL
  push_int 1
  setd.let.i @O_is_tumo@GLOBAL
  syscall mj_can_win 0
  setd.let.i @can_win
  syscall_discard mj_export_yaku 0
  return
)";
  test::AsmOptions options;
  options.builtin_id = MahjongId;
  test::AsmResult assembled = test::Assemble(kProgram, options);
  ASSERT_TRUE(assembled.ok) << assembled.error;
  TParsedObject parsed;
  ASSERT_TRUE(ParseScriptObject(std::string(assembled.bytes.begin(), assembled.bytes.end()), parsed));

  test::DeclareMjVariablesInStore();
  // An indicator list ends at -1, so filling all 12 cells makes both lists empty and no bonus
  // tiles add to the han.
  for (const char* list : {"@M_dora#@GLOBAL", "@M_dora_ura#@GLOBAL"}) {
    for (int32_t i = 0; i < 12; ++i) test::FindMjVar(list)->arr->cells()[i].i = -1;
  }
  for (int32_t pass = 0; pass < 2; ++pass) {
    // Two passes over 136 tiles, with draw i answering i, keep the wall in order, so the deal can
    // be predicted.
    for (int32_t i = 0; i < 136; ++i) random.Queue({i});
  }
  random.Queue({0, 0});  // no luck, no unluck
  const TScriptObject* object = InstallScriptObject("MJ.SNO", 0, std::move(parsed), nullptr);
  test::RunEntryBounded(*object, 4, 1000);

  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(Reports().empty()) << Reports().front();
  // All 272 wall values and the two luck values were used; a value left over would mean that the
  // code drew less often than planned.
  EXPECT_EQ(random.pending(), 0u);
  EXPECT_EQ(Global("@can_reach"), 1);
  // A tile code is kind * 10 + copy. The hand took 10 to 13, 20 to 23, 30 to 33 and 40, so the
  // next tile is 41, the second 4m.
  EXPECT_EQ(Global("@drawn"), 41);
  EXPECT_EQ(Global("@can_win"), 1);
  EXPECT_EQ(Global("@M_pi_tumo_nokori@GLOBAL"), 70);
  EXPECT_EQ(Global("@M_yaku_is_reach@GLOBAL"), 1);
  EXPECT_EQ(Global("@M_yaku_is_tumo@GLOBAL"), 1);
  EXPECT_EQ(Global("@M_yaku_my_kaze@GLOBAL"), 3);
  const TValue* numbers = test::FindMjVar("@M_yaku_no#@GLOBAL");
  std::vector<int32_t> yaku;
  // The list ends at the first negative number, and the limit of 8 keeps the loop bounded if that
  // mark is absent.
  for (int32_t i = 0; i < 8 && numbers->arr->cells()[i].i >= 0; ++i)
    yaku.push_back(numbers->arr->cells()[i].i);
  // The best reading, 111m 222m 333m 123m 44m: reach, full flush, three step triplets, three
  // concealed triplets and the own draw (12 han, above twice pure double run's 11).
  EXPECT_EQ(yaku, (std::vector<int32_t>{39, 18, 26, 25, 41}));
  EXPECT_EQ(numbers->arr->cells()[5].i, -1);
  EXPECT_EQ(Global("@M_yaku_han_total@GLOBAL"), 12);
  EXPECT_EQ(Global("@M_yaku_man_total@GLOBAL"), 4);
  EXPECT_EQ(Global("@M_yaku_score@GLOBAL"), 240);
}

}  // namespace
}  // namespace sorvin
