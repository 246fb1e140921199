/*
 * Copies the game state between the script variables and TMjRecords, driven by one table whose
 * rows give a variable's name, type, direction and byte position. ImportMjState and ExportMjState
 * walk that table in order, take the name code at the same index and pass the row to the int or
 * array copier. Each copier looks its variable up through FindBound, so one that fails the lookup
 * costs a message while the other rows are still copied. Record fields without a row stay as the
 * module left them.
 */
#include "mahjong/mj_bridge.h"

#include <array>
#include <cstring>

#include "host/crc32.h"
#include "host/message_box.h"
#include "platform/text_encoding.h"
#include "vm/values/var_table.h"

namespace sorvin {
namespace {

using K = TMjBindingKind;
using D = TMjDirection;

// The field is reached by byte offset and read as int32_t, so a bound field must really be an
// int32_t or an array of them. The macros do not check this.
#define MJ_INT(name, field, dir) \
  { name, K::kInt, D::dir, offsetof(TMjRecords, field), 1, 1, 0 }
// A stride of 0 works for a single block: every index below n gives i / n = 0, so the stride is
// never added.
#define MJ_ARR(name, field, n, dir) \
  { name, K::kArray, D::dir, offsetof(TMjRecords, field), n, 1, 0 }
// One script row per computer. The copy is flat, so a script array declared with another column
// count shifts every computer after the first.
#define MJ_COM(name, field, n) \
  { name, K::kArray, D::kBoth, offsetof(TMjRecords, com[0].field), n, kMjComputers, sizeof(TMjComputer) }

// Adding a variable takes one row here and a new count in the assertion below. The name must match
// the script's declaration exactly, group suffix included, because only its code is looked up.
constexpr TMjVarBinding kBindings[] = {
    MJ_INT("@M_my_score@GLOBAL", human.score, kBoth),
    MJ_ARR("@M_my_pre_te#@GLOBAL", human.hand.tiles, 14, kBoth),
    MJ_ARR("@M_my_naki_flag#@GLOBAL", human.hand.callFlags, 14, kBoth),
    MJ_ARR("@M_my_naki_flag2#@GLOBAL", human.hand.calledMarks, 14, kBoth),
    MJ_ARR("@M_my_sute#@GLOBAL", human.discards, 40, kBoth),
    MJ_INT("@M_my_is_reach@GLOBAL", human.reach, kBoth),
    MJ_INT("@M_my_reach_cyokugo@GLOBAL", human.reachJustDeclared, kBoth),
    MJ_INT("@M_my_kaze@GLOBAL", human.seatWind, kBoth),
    MJ_INT("@M_my_luck@GLOBAL", human.luck, kBoth),
    MJ_INT("@M_my_unluck@GLOBAL", human.unluck, kBoth),
    MJ_INT("@M_tatioya@GLOBAL", table.firstDealer, kBoth),
    MJ_INT("@M_ba_kaze@GLOBAL", table.roundWind, kBoth),
    MJ_INT("@M_ba_mawari@GLOBAL", table.dealerRotation, kBoth),
    MJ_INT("@M_kan_kazu@GLOBAL", table.kanCount, kBoth),
    MJ_INT("@M_ba_100ten@GLOBAL", table.honba, kBoth),
    MJ_INT("@M_ba_1000ten@GLOBAL", table.reachSticks, kBoth),
    MJ_ARR("@M_dora#@GLOBAL", table.dora, 12, kBoth),
    MJ_ARR("@M_dora_ura#@GLOBAL", table.ura, 12, kBoth),
    MJ_INT("@M_maj_mode@GLOBAL", table.playerCount, kBoth),
    MJ_INT("@M_pi_tumo_nokori@GLOBAL", table.drawsLeft, kBoth),
    MJ_ARR("@M_reach_sel_stat#@GLOBAL", table.reachDiscardMarks, 14, kBoth),
    MJ_COM("@M_com_end#@GLOBAL", plan.planKinds, 14),
    MJ_COM("@M_com_end2#@GLOBAL", plan.planTiles, 14),
    MJ_COM("@M_com_endnaki#@GLOBAL", plan.planFlags, 14),
    MJ_COM("@M_com_endnaki2#@GLOBAL", plan.planTileFlags, 14),
    MJ_COM("@M_com_do_reach#@GLOBAL", plan.doReach, 1),
    MJ_COM("@M_com_do_naki#@GLOBAL", plan.doNaki, 1),
    MJ_COM("@M_com_te_susunda#@GLOBAL", plan.progress, 1),
    MJ_COM("@M_com_is_tenpai#@GLOBAL", tenpai, 1),
    MJ_INT("@M_com_yuusen@GLOBAL", table.priorityComputer, kBoth),
    MJ_COM("@M_com_sute#@GLOBAL", player.discards, 40),
    MJ_COM("@M_com_score#@GLOBAL", player.score, 1),
    MJ_COM("@M_com_kaze#@GLOBAL", player.seatWind, 1),
    MJ_COM("@M_com_pre_te#@GLOBAL", player.hand.tiles, 14),
    MJ_COM("@M_com_naki_flag#@GLOBAL", player.hand.callFlags, 14),
    MJ_COM("@M_com_naki_flag2#@GLOBAL", player.hand.calledMarks, 14),
    MJ_COM("@M_com_is_reach#@GLOBAL", player.reach, 1),
    MJ_COM("@M_com_reach_cyokugo#@GLOBAL", player.reachJustDeclared, 1),
    MJ_COM("@com_id#@GLOBAL", id, 1),
    MJ_COM("@com_lvl#@GLOBAL", level, 1),
    MJ_COM("@com_tuyosa#@GLOBAL", strength, 1),
    MJ_COM("@com_luck#@GLOBAL", player.luck, 1),
    MJ_COM("@com_unluck#@GLOBAL", player.unluck, 1),
    MJ_ARR("@ply_luck_seed#@GLOBAL", luckSeeds, 4, kBoth),
    MJ_ARR("@ply_unluck_seed#@GLOBAL", unluckSeeds, 4, kBoth),
    MJ_INT("@O_is_tumo_not_wait@GLOBAL", table.carriedFlags[0], kBoth),
    MJ_INT("@O_is_quit@GLOBAL", table.carriedFlags[1], kBoth),
    MJ_INT("@O_winner@GLOBAL", table.carriedFlags[2], kBoth),
    MJ_INT("@O_is_tenho@GLOBAL", table.firstTurn, kBoth),
    MJ_INT("@O_is_haitei@GLOBAL", table.lastTile, kBoth),
    MJ_INT("@O_is_tumo@GLOBAL", table.ownDraw, kBoth),
    MJ_INT("@O_is_kan_cyokugo@GLOBAL", table.kanJustMade, kBoth),
    MJ_INT("@O_is_kandora_akero@GLOBAL", table.carriedFlags[3], kBoth),
    MJ_INT("@M_last_sute@GLOBAL", table.lastDiscard, kBoth),
    MJ_INT("@M_last_sute_pl@GLOBAL", table.lastDiscarder, kBoth),
    MJ_INT("#kuitan@CONFIG", rules.kuitan, kImportOnly),
    MJ_INT("#tumopin@CONFIG", rules.tumopin, kImportOnly),
    MJ_INT("#uradora@CONFIG", rules.uradora, kImportOnly),
    MJ_INT("#kandora@CONFIG", rules.kandora, kImportOnly),
    MJ_INT("#akau@CONFIG", rules.akau, kImportOnly),
    MJ_INT("#dobon@CONFIG", rules.dobon, kImportOnly),
    MJ_INT("#tonnan@CONFIG", rules.tonnan, kImportOnly),
    MJ_INT("#syairi@CONFIG", rules.syairi, kImportOnly),
    MJ_INT("#oyanagare@CONFIG", rules.oyanagare, kImportOnly),
    MJ_INT("@ConEn@GLOBAL", rules.conEn, kImportOnly),
    MJ_INT("@InSuv@GLOBAL", rules.inSuv, kImportOnly),
    MJ_ARR("@M_yaku_no#@GLOBAL", result.yakuNumbers, 8, kExportOnly),
    MJ_ARR("@M_yaku_han#@GLOBAL", result.yakuHan, 8, kExportOnly),
    MJ_INT("@M_yaku_fu_total@GLOBAL", result.fu, kExportOnly),
    MJ_INT("@M_yaku_han_total@GLOBAL", result.han, kExportOnly),
    MJ_INT("@M_yaku_man_total@GLOBAL", result.limitClass, kExportOnly),
    MJ_INT("@M_yaku_score@GLOBAL", result.ron, kExportOnly),
    MJ_INT("@M_yaku_score_ko@GLOBAL", result.nonDealerShare, kExportOnly),
    MJ_INT("@M_yaku_score_oya@GLOBAL", result.dealerShare, kExportOnly),
    MJ_INT("@M_yaku_is_tumo@GLOBAL", result.ownDraw, kExportOnly),
    MJ_INT("@M_yaku_is_reach@GLOBAL", result.reach, kExportOnly),
    MJ_INT("@M_yaku_my_kaze@GLOBAL", result.seatWind, kExportOnly),
};
constexpr size_t kBindingCount = std::size(kBindings);
// Catches a row added or dropped by accident, which would leave the row numbers given in the
// header wrong.
static_assert(kBindingCount == 77);

#undef MJ_INT
#undef MJ_ARR
#undef MJ_COM

// Maps a flat script index to its field. For a 14-column computer row, index 17 gives block 17 /
// 14 = 1 and column 17 % 14 = 3, so it lands one TMjComputer further on, in slot 3 of computer 1.
// The index must be below the row's capacity; CopyCount sees to that for the array copiers.
int32_t* Element(TMjRecords& r, const TMjVarBinding& b, int32_t i) {
  char* base = reinterpret_cast<char*>(&r) + b.offset;
  return reinterpret_cast<int32_t*>(base + static_cast<size_t>(i / b.columns) * b.stride) + i % b.columns;
}

// The cast only lets the const overload share the address arithmetic; nothing is written, and the
// result is const again.
const int32_t* Element(const TMjRecords& r, const TMjVarBinding& b, int32_t i) {
  return Element(const_cast<TMjRecords&>(r), b, i);
}

// The variable of the row when it exists with the row's type; else the box, and null.
TValue* FindBound(const TMjVarBinding& b, uint32_t code) {
  TValue rec;
  rec.name = code;
  rec.scope = static_cast<int16_t>(MjBindingScope(b));
  TValue* v = FindVariable(rec, TSlotOperand{});
  // Another type is skipped like a missing variable: an int read as an array would crash, and
  // ints written into a string array would break its references.
  int32_t wanted = b.kind == TMjBindingKind::kInt ? kTypeInt : kTypeIntArray;
  // An array variable without storage is refused as well, because the array copiers dereference
  // arr without a test of their own.
  if (v && v->type == wanted && (wanted == kTypeInt || v->arr)) return v;
  ShowError(Jp("item[%s]が発見できませんでした"), b.name);
  return nullptr;
}

// Elements copied: the script array's two fastest dimensions, never more than the field holds
// nor than the array has (a dim3 of 0 holds no cells).
int32_t CopyCount(const TMjVarBinding& b, const TRefArray& a) {
  // Multiplied in 64 bits so that large dimensions cannot overflow before the limits apply. For a
  // 14-int field, a script array of 20 by 1 copies 14 cells and one of 10 by 1 copies 10, leaving
  // the last 4 ints alone.
  int64_t n = int64_t{a.dim1} * a.dim2;
  if (n > a.element_count()) n = a.element_count();
  if (n > b.capacity()) n = b.capacity();
  return n > 0 ? static_cast<int32_t>(n) : 0;
}

}  // namespace

std::span<const TMjVarBinding> MjVarBindings() { return kBindings; }

std::span<const uint32_t> MjVarNameCodes() {
  // Built once, on the first call, so later imports and exports do not hash the names again. Being
  // static, the array also keeps the returned span valid.
  static const std::array<uint32_t, kBindingCount> codes = [] {
    std::array<uint32_t, kBindingCount> c{};
    for (size_t i = 0; i < kBindingCount; ++i) c[i] = Crc32String(kBindings[i].name);
    return c;
  }();
  return codes;
}

int32_t MjBindingScope(const TMjVarBinding& b) {
  // Only the first character counts, and only for ints: "#kuitan@CONFIG" is eternal, while
  // "@M_dora#@GLOBAL" is global although it contains a "#".
  return b.kind == TMjBindingKind::kInt && b.name[0] == '#' ? kScopeEternal : kScopeGlobal;
}

void ImportMjInt(const TMjVarBinding& b, uint32_t code, int32_t& field) {
  if (TValue* v = FindBound(b, code)) field = v->i;
}

void ImportMjArray(const TMjVarBinding& b, uint32_t code, TMjRecords& r) {
  TValue* v = FindBound(b, code);
  if (!v) return;
  int32_t n = CopyCount(b, *v->arr);
  // The cells' int payloads may be read directly because FindBound has accepted only an int array.
  for (int32_t i = 0; i < n; ++i) *Element(r, b, i) = v->arr->cells()[i].i;
}

void ExportMjInt(const TMjVarBinding& b, uint32_t code, int32_t field) {
  if (TValue* v = FindBound(b, code)) v->i = field;
}

// Writes into the cells the script array already has and never resizes it, so cells beyond the
// copied count keep their values.
void ExportMjArray(const TMjVarBinding& b, uint32_t code, const TMjRecords& r) {
  TValue* v = FindBound(b, code);
  if (!v) return;
  int32_t n = CopyCount(b, *v->arr);
  for (int32_t i = 0; i < n; ++i) v->arr->cells()[i].i = *Element(r, b, i);
}

// The script's copy wins: whatever the module held in a bound field is replaced before the work
// starts. The wall lies outside the records, so no row can reach it and it carries over from call
// to call.
void ImportMjState(TMjModule& m) {
  std::span<const uint32_t> codes = MjVarNameCodes();
  for (size_t i = 0; i < kBindingCount; ++i) {
    const TMjVarBinding& b = kBindings[i];
    // Result rows are not read back, so the module keeps its last result even if a script changes
    // those variables.
    if (b.direction == TMjDirection::kExportOnly) continue;
    if (b.kind == TMjBindingKind::kInt) {
      // An int row has one element, so index 0 is the whole field.
      ImportMjInt(b, codes[i], *Element(m.records, b, 0));
    } else {
      ImportMjArray(b, codes[i], m.records);
    }
  }
}

// Writes all result rows each time, not just after a hand was scored, so a script's own change to
// a result variable lasts only until the next exporting built-in.
void ExportMjState(const TMjModule& m) {
  std::span<const uint32_t> codes = MjVarNameCodes();
  for (size_t i = 0; i < kBindingCount; ++i) {
    const TMjVarBinding& b = kBindings[i];
    // The rule settings belong to the scripts. A change the module made to them would stay in the
    // records and be replaced at the next import.
    if (b.direction == TMjDirection::kImportOnly) continue;
    if (b.kind == TMjBindingKind::kInt) {
      ExportMjInt(b, codes[i], *Element(m.records, b, 0));
    } else {
      ExportMjArray(b, codes[i], m.records);
    }
  }
}

}  // namespace sorvin
