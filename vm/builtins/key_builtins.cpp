// Joystick use and key mode, the key lock and the key state.
#include "host/input_joystick.h"
#include "host/input_state.h"
#include "host/settings_registry.h"
#include "vm/dispatch/builtin_families.h"

namespace sorvin {
namespace {

// Passes the scripts' joystick, key-lock and key-state calls on to the input layer and returns an
// int for each. The two joystick setters return the argument they were given, not a value read
// back, so a script cannot tell from the result whether the setting took effect.
int joystick_set_use(TBuiltinCall& c) {
  SetJoystickUse(ArgInt(c, 0));
  return ReturnInt(c, ArgInt(c, 0));
}
// Reads the stored engine setting instead of asking the joystick code; 0 is the default passed for
// a missing entry.
int joystick_get_use(TBuiltinCall& c) { return ReturnInt(c, ReadEngineRegInt("JoyUse", 0)); }
int joystick_set_mode(TBuiltinCall& c) {
  SetJoystickMode(ArgInt(c, 0));
  return ReturnInt(c, ArgInt(c, 0));
}
int key_lock(TBuiltinCall& c) { return ReturnInt(c, LockKeys() ? 1 : 0); }
int key_unlock(TBuiltinCall& c) {
  UnlockKeys();
  return ReturnInt(c, 0);
}
int key_get_async(TBuiltinCall& c) { return ReturnInt(c, GetAsyncKey(ArgInt(c, 0))); }

constexpr auto kN = TBuiltinKind::kNormal;
constexpr TBuiltinRow kRows[] = {
    {0xf9d94e91, "joystick_set_use", kN, "i", joystick_set_use},
    {0xb1681699, "joystick_get_use", kN, "", joystick_get_use},
    {0xca30043a, "joystick_set_mode", kN, "i", joystick_set_mode},
    {0xd5999d46, "key_lock", kN, "", key_lock},
    {0x05b1a6e8, "key_unlock", kN, "", key_unlock},
    {0xd34e9b28, "key_get_async", kN, "i", key_get_async},
};

}  // namespace

const TBuiltinFamily kKeyBuiltins{"keys", kRows};

}  // namespace sorvin
