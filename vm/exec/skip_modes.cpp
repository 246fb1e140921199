/*
 * Combines the skip and auto flags, Caps Lock and a disable counter into one answer, IsSkipping,
 * which the tick asks when it thins frames, delivers input and chooses its sleep. That query also
 * changes state: it can drop read skipping, consume input events and turn Caps Lock off.
 */
#include "vm/exec/skip_modes.h"

#include <string>

#include "host/input_state.h"
#include "platform/sjis.h"
#include "vm/dispatch/vm_host.h"

namespace sorvin {
namespace {

struct SkipFlags {
  bool skip_all = false;
  bool skip_read = false;
  bool line_read = false;
  bool auto_mode = false;
  bool forced = false;
  bool next_choice = false;
  bool prev_choice = false;
  bool auto_skip = false;
  int32_t fast_mode_ar = 0;
  int32_t disable = 0;
};

SkipFlags g_flags;
std::string g_always_read;

}  // namespace

bool IsSkipping() {
  SkipFlags& f = g_flags;
  // A nonzero count overrules even forced skipping.
  if (f.disable != 0) return false;
  if (f.skip_all || f.forced) return true;
  bool caps = GetCapsLockState() != 0;
  if (caps || f.skip_read) {
    if (!f.line_read) {
      // Unread text drops skip_read until it is set again, while Caps Lock stays on and skips
      // again once the line counts as read.
      f.skip_read = false;
      return false;
    }
    if (caps && IsInputDown(kInputCodeCancel)) {
      // All three events are taken so that the press that stops skipping is not delivered to a
      // jump target as well.
      TakeInputEvent(kInputCodeCancel);
      TakeInputEvent(kInputCodeDecide);
      TakeInputEvent(kInputCodeAux);
      f.skip_read = false;
      SetCapsLock(0);
      GetVmHost().PumpMessages();
      return false;
    }
    return true;
  }
  return f.auto_mode && f.auto_skip;
}

void SetSkipMode(int32_t mode) {
  SkipFlags& f = g_flags;
  f.forced = false;
  if (mode == 5) mode = GetVmHost().GetEnvInt("ZEPAMENU", 0) != 0 ? 1 : 4;
  // Mode 5 ends up as 1 only with ZEPAMENU nonzero and fast_mode_ar set; with fast_mode_ar 0 it
  // becomes 4 either way.
  if (mode == 1 && !f.fast_mode_ar) mode = 4;
  switch (mode) {
    case 0:
    case 7:
      f.skip_all = f.skip_read = f.auto_mode = false;
      break;
    case 1:
      f.skip_all = f.auto_mode = false;
      f.skip_read = true;
      break;
    case 2:
      // Unlike mode 1, this leaves an active skip_all on.
      f.auto_mode = false;
      f.skip_read = true;
      break;
    case 3:
      f.skip_all = f.skip_read = false;
      f.auto_mode = true;
      break;
    case 4:
      f.skip_read = f.auto_mode = false;
      f.skip_all = true;
      break;
    case 6:
      f.skip_read = f.auto_mode = false;
      f.forced = f.skip_all = true;
      break;
    default:
      break;
  }
}

void ClearSkipFlags() {
  SkipFlags& f = g_flags;
  f.skip_all = f.skip_read = f.line_read = f.auto_mode = f.forced = false;
  // auto_skip, fast_mode_ar and the disable count survive this.
  f.next_choice = f.prev_choice = false;
}

bool GetAutoMode() { return g_flags.auto_mode; }
void SetSkipAll(bool on) { g_flags.skip_all = on; }
void SetSkipRead(bool on) { g_flags.skip_read = on; }
void SetAutoMode(bool on) { g_flags.auto_mode = on; }
bool IsForcedSkip() { return g_flags.forced; }
bool IsSkipAll() { return g_flags.skip_all; }
bool IsSkipRead() { return g_flags.skip_read; }
bool IsNextChoiceEnabled() { return g_flags.next_choice; }
bool IsPrevChoiceEnabled() { return g_flags.prev_choice; }
void SetNextChoiceEnabled(bool on) { g_flags.next_choice = on; }
void SetPrevChoiceEnabled(bool on) { g_flags.prev_choice = on; }
void SetAutoSkip(bool on) { g_flags.auto_skip = on; }
bool GetAutoSkip() { return g_flags.auto_skip; }

int32_t GetFastModeFlgAr() { return g_flags.fast_mode_ar; }
void SetFastModeFlgAr(int32_t value) {
  g_flags.fast_mode_ar = value;
  GetVmHost().WriteRegInt("FastModeFlg_AR", value);
}

// Disables nest: after +1, +1 and -1 the count is 1 and skipping is still off.
void AddSkipDisable(int32_t delta) { g_flags.disable += delta; }
int32_t GetSkipDisableCount() { return g_flags.disable; }
void ResetSkipDisable() { g_flags.disable = 0; }

bool IsLineRead() { return g_flags.line_read; }
void SetLineRead(bool read) { g_flags.line_read = read; }

void SetAlwaysReadList(std::string_view names) { g_always_read = sjis::Cut(names, 511); }
// The view points into g_always_read and must not be kept across the next SetAlwaysReadList.
std::string_view GetAlwaysReadList() { return g_always_read; }

}  // namespace sorvin
