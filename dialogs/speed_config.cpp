/*
 * Converts the stored speeds to slider positions and back for two views: the speed dialog uses the
 * values as they are, and the system page uses per mille of the env defaults. Opening and
 * resetting touch only the model, while accepting changes the shared UserOptions and the fast-mode
 * flag. AcceptSpeedConfig returns the speed writes itself. AcceptSystemPage returns only the
 * page's own writes, so SpeedWrites has to be called after it to pick up the new speeds.
 */
#include "dialogs/speed_config.h"

#include <algorithm>
#include <cstdint>

#include "host/settings_env.h"
#include "host/settings_links.h"
#include "host/settings_options.h"
#include "host/settings_registry.h"

namespace sorvin {
namespace {

// Takes 64 bits so that a large product is clamped before it is narrowed: 6000 becomes 5000 and -5
// becomes 0.
int32_t Position(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, kSpeedMax)); }

// Without the link the flag reads as off, and SetFastModeFlag does nothing.
bool FastModeFlag() {
  auto get = GetSettingsLinks().get_fast_mode_flag;
  return get && get() != 0;
}

void SetFastModeFlag(bool on) {
  if (auto set = GetSettingsLinks().set_fast_mode_flag) set(on ? 1 : 0);
}

// The skip box as the speed dialog and the system page share it.
void OpenCtrlBox(TSpeedModel& m) {
  m.has_ctrl = GetCtrlKeyDefSetting() != 0;
  // Without the box the tick stays false, and the accept functions then leave the flag alone.
  m.ctrl_read_only = m.has_ctrl && FastModeFlag();
}

constexpr int32_t kQuickBoxesAbsent = 2;

}  // namespace

TSpeedModel OpenSpeedConfig() {
  TSpeedModel m;
  const TUserOptions& o = UserOptions();
  m.effect = Position(o.effect_speed);
  m.moji = Position(o.moji_speed);
  m.autos = Position(o.auto_speed);
  OpenCtrlBox(m);
  return m;
}

void ResetSpeedConfig(TSpeedModel& m) {
  m.effect = Position(GetEffectSpeedDefault());
  m.moji = Position(GetMojiSpeedDefault());
  m.autos = Position(GetAutoSpeedDefault());
  // Only the value 1 ticks the box; any other nonzero setting shows it unticked.
  m.ctrl_read_only = GetCtrlKeyDefSetting() == 1;
}

TOptionWrites AcceptSpeedConfig(const TSpeedModel& m) {
  TUserOptions& o = UserOptions();
  // Clamped again, so the stored speeds stay in range even if the model was changed outside the
  // sliders.
  o.effect_speed = Position(m.effect);
  o.moji_speed = Position(m.moji);
  o.auto_speed = Position(m.autos);
  if (m.has_ctrl) SetFastModeFlag(m.ctrl_read_only);
  return SpeedWrites();
}

int32_t SpeedToPerMille(int32_t value, int32_t env_default) {
  if (env_default <= 0) return 1000;
  // A value of 30 with a default of 40 gives 750. The clamp limits the position to 5000, five
  // times the default.
  return Position(int64_t{value} * 1000 / env_default);
}

int32_t PerMilleToSpeed(int32_t position, int32_t env_default) {
  // Position 750 with a default of 40 gives 30 again, but the division drops remainders: 33 with a
  // default of 70 becomes 471, which comes back as 32.
  const int64_t v = int64_t{position} * env_default / 1000;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

TSystemPageModel OpenSystemPage() {
  TSystemPageModel m;
  const TUserOptions& o = UserOptions();
  m.speeds.effect = SpeedToPerMille(o.effect_speed, GetEffectSpeedDefault());
  m.speeds.moji = SpeedToPerMille(o.moji_speed, GetMojiSpeedDefault());
  m.speeds.autos = SpeedToPerMille(o.auto_speed, GetAutoSpeedDefault());
  OpenCtrlBox(m.speeds);
  // Taken once all positions are set, as the reference by which AcceptSystemPage tells a moved
  // slider from an unmoved one.
  m.opened = m.speeds;
  m.keep_fast_skip = ReadEngineRegInt("KEEPFASTSKIP", 0) != 0;
  m.has_quick = GetQuickloadFailsafeDefault() != kQuickBoxesAbsent;
  if (m.has_quick) {
    m.quickload = GetQuickloadFailsafe() != 0;
    m.quicksave = GetQuicksaveFailsafe() != 0;
  }
  return m;
}

void ResetSystemPage(TSystemPageModel& m) {
  // Position 1000 stands for the default itself. The opened positions stay as they were, so a
  // slider that this moves counts as moved on OK.
  m.speeds.effect = m.speeds.moji = m.speeds.autos = 1000;
  m.speeds.ctrl_read_only = GetCtrlKeyDefSetting() == 1;
  // Goes back to the stored value, dropping a tick made since the page opened.
  m.keep_fast_skip = ReadEngineRegInt("KEEPFASTSKIP", 0) != 0;
  if (m.has_quick) {
    m.quickload = GetQuickloadFailsafeDefault() != 0;
    m.quicksave = GetQuicksaveFailsafeDefault() != 0;
  }
}

TOptionWrites AcceptSystemPage(const TSystemPageModel& m) {
  TUserOptions& o = UserOptions();
  // An unmoved slider keeps the stored speed exactly: the per-mille round trip would lose the
  // remainder, and with a default of 0 or less the whole value.
  auto speed = [](int32_t pos, int32_t opened, int32_t stored, int32_t env_default) {
    // With 33 stored and a default of 70, an unmoved slider at 471 keeps 33 instead of turning it
    // into 32.
    return pos == opened ? stored : PerMilleToSpeed(pos, env_default);
  };
  o.effect_speed = speed(m.speeds.effect, m.opened.effect, o.effect_speed, GetEffectSpeedDefault());
  o.moji_speed = speed(m.speeds.moji, m.opened.moji, o.moji_speed, GetMojiSpeedDefault());
  o.auto_speed = speed(m.speeds.autos, m.opened.autos, o.auto_speed, GetAutoSpeedDefault());
  if (m.speeds.has_ctrl) SetFastModeFlag(m.speeds.ctrl_read_only);
  TOptionWrites w;
  AddIntWrite(w, "KEEPFASTSKIP", m.keep_fast_skip ? 1 : 0);
  // Boxes that were not shown are not written, so their stored values stay.
  if (m.has_quick) {
    AddIntWrite(w, "QuickloadFailsafe", m.quickload ? 1 : 0);
    AddIntWrite(w, "QuicksaveFailsafe", m.quicksave ? 1 : 0);
  }
  return w;
}

TOptionWrites SpeedWrites() {
  const TUserOptions& o = UserOptions();
  TOptionWrites w;
  AddIntWrite(w, "EffectSpeed", o.effect_speed);
  AddIntWrite(w, "MojiSpeed", o.moji_speed);
  AddIntWrite(w, "AutoSpeed", o.auto_speed);
  return w;
}

}  // namespace sorvin
