// The mahjong built-ins. Each reads its arguments, imports the bound script variables, does its
// work on the module, exports them again and pushes one int; none waits and none reports a
// script error, so arguments are read as raw int payloads and a missing one counts as 0. The
// ids are fixed numbers, not name codes.
#include "host/settings_options.h"
#include "mahjong/builtins/builtin_families.h"
#include "mahjong/mj_bridge.h"
#include "mahjong/mj_computer.h"
#include "mahjong/mj_luck.h"
#include "mahjong/mj_planner.h"
#include "mahjong/mj_table_rules.h"
#include "mahjong/mj_wall.h"

namespace sorvin {
namespace {

int32_t Arg(const TBuiltinCall& c, int k) { return HasArg(c, k) ? ArgValue(c, k)->i : 0; }

// The work is a callable that takes the module and gives the int to push. Callers copy their
// arguments into locals first and capture them, so the callable needs nothing more from the call
// record.
template <class Work>
int Run(TBuiltinCall& c, Work&& work, TMjBridgeMode mode = TMjBridgeMode::kImportExport) {
  // The export has finished by the time ReturnInt pushes the result, so a script that sees the
  // result also sees the updated variables.
  return ReturnInt(c, RunWithMjState(MjModule(), mode, work));
}

// The built-ins of one player argument.
template <int32_t (*Fn)(TMjModule&, int32_t)>
int OnPlayer(TBuiltinCall& c) {
  const int32_t p = Arg(c, 0);
  return Run(c, [&](TMjModule& m) { return Fn(m, p); });
}

// The rule function is a template argument, not a captured value, so each instantiation is a plain
// function whose address can stand in a constexpr row. The same holds for the other templates
// here.
template <int32_t (*Fn)(TMjModule&, int32_t, int32_t)>
int OnTwoArgs(TBuiltinCall& c) {
  const int32_t a = Arg(c, 0), b = Arg(c, 1);
  return Run(c, [&](TMjModule& m) { return Fn(m, a, b); });
}

template <void (*Fn)(TMjModule&)>
int NoResult(TBuiltinCall& c) {
  // The comma runs the void function and then yields 0, which gives the lambda the int result that
  // RunWithMjState expects.
  return Run(c, [](TMjModule& m) { return Fn(m), 0; });
}

template <int32_t (*Fn)(TMjModule&)>
int Result(TBuiltinCall& c) {
  return Run(c, [](TMjModule& m) { return Fn(m); });
}

// The setting is fetched inside the work, after the import, and handed to the planner as an
// argument, since no bound variable carries it.
int mj_com_plan_hands(TBuiltinCall& c) {
  return Run(c, [](TMjModule& m) { return mj::PlanComHands(m, GetNanido()), 0; });
}

// The two settings getters bypass Run, so they neither refresh the module from the script
// variables nor write anything back.
int mj_get_nanido(TBuiltinCall& c) { return ReturnInt(c, GetNanido()); }
int mj_get_game_speed(TBuiltinCall& c) { return ReturnInt(c, GetGameSpeed()); }

int mj_can_kan(TBuiltinCall& c) {
  const int32_t own_turn = Arg(c, 0);
  // With import only, whatever the test changes in the module's records is not copied to the
  // scripts. The next import then overwrites those fields wherever a bound variable supplies them.
  return Run(
      c, [&](TMjModule& m) { return mj::CanKan(m, own_turn); }, TMjBridgeMode::kImportOnly);
}

// Written out because it takes three arguments, one more than OnTwoArgs passes on.
int mj_do_chi(TBuiltinCall& c) {
  const int32_t p = Arg(c, 0), tile = Arg(c, 1), first = Arg(c, 2);
  return Run(c, [&](TMjModule& m) { return mj::DoChi(m, p, tile, first); });
}

// Takes the wall alone, not the whole module, so its signature does not fit Result.
int mj_wall_draw(TBuiltinCall& c) {
  return Run(c, [](TMjModule& m) { return mj::DrawFromWall(m.wall); });
}

int mj_wall_return(TBuiltinCall& c) {
  const int32_t tile = Arg(c, 0);
  return Run(c, [&](TMjModule& m) { return mj::ReturnTileToWall(m, tile), 0; });
}

constexpr TBuiltinKind kN = TBuiltinKind::kNormal;

// A row's function must match its rule function's shape: NoResult for void, Result for an int
// without arguments, OnPlayer for one argument, OnTwoArgs for two. A mismatch does not compile.
constexpr TBuiltinRow kRows[] = {
    {0x269bda78, "mj_com_plan_hands", kN, "*", mj_com_plan_hands},
    {0x0692314a, "mj_get_nanido", kN, "*", mj_get_nanido},
    {0x140c298e, "mj_get_game_speed", kN, "*", mj_get_game_speed},
    {0x1f5a14d4, "mj_set_kaze", kN, "*", NoResult<mj::SetKaze>},
    {0xebb5886c, "mj_sort_hand", kN, "*", OnPlayer<mj::SortHand>},
    {0xf5e5be93, "mj_deal_my_hand", kN, "*", NoResult<mj::DealMyHand>},
    {0x2c18d5a9, "mj_can_reach", kN, "*", Result<mj::CanReach>},
    {0xb758ac4e, "mj_can_kan", kN, "*", mj_can_kan},
    {0x5c9761c5, "mj_can_win", kN, "*", Result<mj::CanWin>},
    {0x850eecf4, "mj_do_kan", kN, "*", OnTwoArgs<mj::DoKan>},
    {0xd481e1a2, "mj_do_pon", kN, "*", OnTwoArgs<mj::DoPon>},
    {0xe5a2ce14, "mj_do_chi", kN, "*", mj_do_chi},
    {0x6ddeb30e, "mj_is_furiten", kN, "*", OnPlayer<mj::CheckFuriten>},
    {0x23d5d11d, "mj_count_waits", kN, "*", OnPlayer<mj::CountWaits>},
    {0xe316a8f2, "mj_export_yaku", kN, "*", NoResult<mj::ExportYaku>},
    {0x50cd2dca, "mj_settle_drawn_game", kN, "*", Result<mj::SettleDrawnGame>},
    {0xfaf17b1c, "mj_new_wall", kN, "*", NoResult<mj::NewWall>},
    {0xd583668c, "mj_my_draw", kN, "*", Result<mj::MyDraw>},
    {0x2e99e98c, "mj_add_kandora", kN, "*", NoResult<mj::AddKanDora>},
    {0x62442ec6, "mj_wall_draw", kN, "*", mj_wall_draw},
    {0xda60f137, "mj_wall_return", kN, "*", mj_wall_return},
    {0xf0fd9886, "mj_com_draw", kN, "*", OnPlayer<mj::ComDraw>},
    {0x45e32ea6, "mj_com_discard_slot", kN, "*", OnPlayer<mj::ComDiscardSlot>},
    {0xbef4edfa, "mj_com_advance_hand", kN, "*", OnTwoArgs<mj::AdvanceHand>},
    {0x0d36e2a7, "mj_com_complete_hand", kN, "*", OnPlayer<mj::CompleteHand>},
    {0xbb9d7a7f, "mj_com_reset_hand", kN, "*", OnPlayer<mj::ResetHand>},
    {0xaefc64da, "mj_com_eval_hand", kN, "*", OnPlayer<mj::EvalComHand>},
    {0xca5c98f2, "mj_com_try_pon", kN, "*", OnPlayer<mj::TryPon>},
    {0xfb7fb744, "mj_com_try_chi", kN, "*", OnPlayer<mj::TryChi>},
};

}  // namespace

const TBuiltinFamily kMahjongBuiltins{"mahjong", kRows};

}  // namespace sorvin
