// The start-up wiring of the input layer: the self-managing polls reach the call instruction's
// own lookup, thread resets free regions beside the event handlers, and the env file's Space
// and joystick choices and the stored options are applied.
#include "vm/input/input_services.h"

#include "host/input_joystick.h"
#include "host/registry.h"
#include "host/settings_options.h"
#include "tests/support/vm_families.h"
#include "tests/vm/input_script_fixture.h"
#include "vm/dispatch/builtin_seam.h"
#include "vm/events/event_handlers.h"
#include "vm/input/click_regions.h"

namespace sorvin::test {
namespace {

class InputServices : public InputScriptFixture {
 protected:
  // A fresh start-up over the env text and the stored JoyUse (-1: left as it is).
  void StartUp(const std::string& env, int32_t stored_joy_use = -1) {
    ResetSettingsCachesForTesting();
    ResetSettingsOptionsForTesting();
    ResetJoystickForTesting();
    ResetInputForTesting();
    ResetMainWindowForTesting();
    ClearBuiltinRegistry();
    FreeEnvFile();
    LoadEnvFromBytes(env);
    if (stored_joy_use >= 0) {
      ASSERT_EQ(WriteRegInt("SORVIN_SYSTEM", "SORVIN_RUNTIME", "JoyUse", stored_joy_use), 0);
    }
    InstallInputServices();
    ASSERT_TRUE(RegisterBuiltinFamilies(VmLibraryFamilies()));
    SetInputHost(&input);
    SetPicturePlacement(&kTestPicture);
  }
  int32_t SpaceCode() {
    Send(msg::kKeyDown, 0x20);
    Send(msg::kKeyUp, 0x20);
    SnapshotInput();
    if (TakeInputEvent(kInputErase)) return kInputErase;
    return TakeInputEvent(kInputCodeDecide) ? kInputCodeDecide : 0;
  }
  static void Send(uint32_t m, WParam w) { MainWndProc(nullptr, m, w, m == msg::kKeyUp ? 0xC0000001u : 1); }
};

TEST_F(InputServices, ThePollsAreSelfManagingAndTheOtherRegionBuiltinsAreNot) {
  EXPECT_NE(LookupSelfManaging(0x3a3bfb29), nullptr);  // region_poll
  EXPECT_NE(LookupSelfManaging(0xad0f8767), nullptr);  // mouse_event_poll
  EXPECT_EQ(LookupSelfManaging(0x4e1eb9d0), nullptr);  // region_clear
  EXPECT_NE(FindBuiltin(0xd5999d46), nullptr);         // key_lock
  EXPECT_NE(FindBuiltin(0x111bd910), nullptr);         // the first settings built-in
}

TEST_F(InputServices, AThreadResetFreesItsRegionsAndItsEventHandlers) {
  Object("start", ".func $h@T h\nh:\n  return\n");
  TScriptThread* t = CreateScriptThread(5);
  SwitchThread(t);
  TClickRegion region{};
  region.id = 1;
  region.w = 10;
  region.h = 10;
  AddClickRegion(*t, region);
  AddEventHandler(0x1234, Crc32String("$h@T"), false);
  ASSERT_NE(ClickRegions(*t), nullptr);
  ASSERT_NE(EventHandlerListHead(), nullptr);
  ResetThread(t);
  EXPECT_EQ(ClickRegions(*t), nullptr);
  EXPECT_EQ(EventHandlerListHead(), nullptr);
}

TEST_F(InputServices, SpaceErasesWhenTheEnvFileSaysSo) {
  const std::pair<const char*, int32_t> cases[] = {
      {"", kInputCodeDecide},
      {"ERASEONSPACE 0\n", kInputCodeDecide},
      {"ERASEONSPACE 1\n", kInputErase},
      {"ERASEONSPACE 2\n", kInputErase},
  };
  for (const auto& [env, code] : cases) {
    SCOPED_TRACE(env);
    StartUp(env);
    EXPECT_EQ(SpaceCode(), code);
  }
}

// JOYUSE names the pads the game supports; the stored JoyUse only says whether the user wants
// them. With JOYUSE 0 the pads stay off and nothing is stored.
TEST_F(InputServices, TheJoystickFollowsJoyuseAndTheStoredChoice) {
  struct Case {
    const char* env;
    int32_t stored, use, device, stored_after;
  };
  const Case cases[] = {
      {"", 1, 0, -1, 1},          {"JOYUSE 0\n", 1, 0, -1, 1}, {"JOYUSE 1\n", 0, 0, -1, 0},
      {"JOYUSE 1\n", 1, 1, 0, 1}, {"JOYUSE 2\n", 5, 2, -2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.env) + " stored " + std::to_string(c.stored));
    StartUp(c.env, c.stored);
    EXPECT_EQ(GetJoystickUse(), c.use);
    EXPECT_EQ(GetJoystickDeviceForTesting(), c.device);
    EXPECT_EQ(ReadRegInt("SORVIN_SYSTEM", "SORVIN_RUNTIME", "JoyUse", -1), c.stored_after);
  }
}

TEST_F(InputServices, StoredOptionsWinOverTheEnvDefaults) {
  ASSERT_EQ(WriteRegInt("SORVIN_SYSTEM", "SORVIN_RUNTIME", "MojiSpeed", 300), 0);
  StartUp("EFFECTSPEED 700\nMOJISPEED 900\n");
  EXPECT_EQ(UserOptions().effect_speed, 700);
  EXPECT_EQ(UserOptions().moji_speed, 300);
}

}  // namespace
}  // namespace sorvin::test
