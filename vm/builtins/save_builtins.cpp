// The save point and the save slots. The thumbnail rows live with the pages they draw
// (graphics/builtins/thumbnail_builtins.cpp).
#include "host/registry.h"
#include "host/settings_env.h"
#include "platform/text_encoding.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/exec/interpreter.h"
#include "vm/save/save_state.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

constexpr int32_t kLastPlayedSlot = 10001;

// Self-managing: the stack still holds the call's own arguments while the snapshot is taken,
// so a load that runs the call again finds them in place.
int save_point(TBuiltinCall& c) {
  if (c.argc > 0) {
    if (ArgType(c, 0) == kTypeString)
      SetSaveTitle(ArgString(c, 0));
    else
      ReportBuiltinError(c, Jp("タイトルは文字列で指定してください"));
  }
  TakeSavePoint();
  PushInt(0);
  DropBuiltinArgs(c.base, StackTop(), c.discard);
  return kBuiltinDone;
}

int save_slot(TBuiltinCall& c) {
  TSaveFlags& flags = SaveFlags();
  if (!flags.save_enabled) return ReturnInt(c, 0);
  const int32_t slot = ArgInt(c, 0);
  const bool last_played = slot < 0 || slot == kLastPlayedSlot;
  if (!(last_played && flags.loaded_since_save)) WriteSaveFile(SaveSlotPath(slot));
  flags.loaded_since_save = 0;
  return ReturnInt(c, 0);
}

// The whole file is checked now, while the game can still go on: a file that would not load
// gives -1 and the current run continues.
int load_slot(TBuiltinCall& c) {
  std::string path = SaveSlotPath(ArgInt(c, 0));
  if (!CheckSaveFile(path)) return ReturnInt(c, -1);
  TSaveFlags& flags = SaveFlags();
  flags.load_path = std::move(path);
  flags.loaded_since_save = flags.save_enabled = flags.save_point_enabled = 1;
  SetVmState(kVmLoadRestart);
  return ReturnInt(c, 0);
}

int save_slot_title(TBuiltinCall& c) { return ReturnString(c, ReadSaveTitle(SaveSlotPath(ArgInt(c, 0)))); }
int save_slot_date(TBuiltinCall& c) { return ReturnString(c, ReadSaveDate(SaveSlotPath(ArgInt(c, 0)))); }

constexpr auto kN = TBuiltinKind::kNormal;
constexpr TBuiltinRow kRows[] = {
    {0xf8004993, "save_point", TBuiltinKind::kSelfManaging, "[v", save_point},
    {0x89018dd1, "save_slot", kN, "i", save_slot},
    {0x3a3ca0f1, "load_slot", kN, "i", load_slot},
    {0x65075141, "save_slot_title", kN, "i", save_slot_title},
    {0xa549e852, "save_slot_date", kN, "i", save_slot_date},
};

}  // namespace

const TBuiltinFamily kSaveBuiltins{"save", kRows};

}  // namespace sorvin
