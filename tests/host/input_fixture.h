// The input layer over a fake host: recorded skip modes, a menu request flag, fake pads, keys
// and recorded simulated keys; the fixture pushes a VM clock the test sets and a picture of
// 640 x 480 with a 100-pixel margin on the left.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "host/env_file.h"
#include "host/input_host.h"
#include "host/input_joystick.h"
#include "host/input_picture.h"
#include "host/input_state.h"
#include "host/main_window.h"
#include "host/settings_env.h"
#include "platform/messages.h"

namespace sorvin::test {

struct FakePad {
  bool attached = false;
  int32_t x = 32768, y = 32768;
  uint32_t buttons = 0;
};

class FakeInputHost : public InputHost {
 public:
  void SetSkipMode(int32_t mode) override { skip_modes.push_back(mode); }
  bool IsForcedSkip() override { return forced_skip; }
  bool GetAutoMode() override { return auto_mode; }
  bool MenuRequestInProgress() override { return menu_request; }
  void CheckMenuItem(int32_t id, bool checked) override { menu_checks.emplace_back(id, checked); }
  uint32_t RealMs() override { return real_ms; }
  bool CursorClientPos(int32_t* x, int32_t* y) override {
    *x = cursor_x;
    *y = cursor_y;
    return true;
  }
  void WarpCursor(int32_t x, int32_t y) override { warps.emplace_back(x, y); }
  void CaptureMouse(bool on) override { captured = on; }
  bool CapsLockToggledAtStart() override { return caps_at_start; }
  int16_t AsyncKeyState(uint32_t vk) override {
    asked.push_back(vk);
    return keys_down.count(vk) ? static_cast<int16_t>(-32768) : 0;
  }
  bool ReadJoystick(int index, int32_t* x, int32_t* y, uint32_t* buttons) override {
    const FakePad& p = pads[index];
    if (!p.attached) return false;
    *x = p.x;
    *y = p.y;
    *buttons = p.buttons;
    return true;
  }
  void PostKey(uint32_t vk, bool down) override { keys.emplace_back(vk, down); }

  uint32_t real_ms = 100000;
  std::vector<int32_t> skip_modes;
  bool forced_skip = false, auto_mode = false, menu_request = false, caps_at_start = false;
  std::vector<std::pair<int32_t, bool>> menu_checks;
  int32_t cursor_x = 0, cursor_y = 0;
  std::vector<std::pair<int32_t, int32_t>> warps;
  bool captured = false;
  std::vector<uint32_t> asked;
  std::set<uint32_t> keys_down;  // what AsyncKeyState reports held
  FakePad pads[2];
  std::vector<std::pair<uint32_t, bool>> keys;
};

// Window x = page x + 100; the far edges (739, 479) still on the picture.
inline constexpr TPicturePlacement kTestPicture{100, 0, 1000, 1000, 639, 479};

class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeEnvFile();
    ResetSettingsCachesForTesting();
    ResetMainWindowForTesting();
    ResetInputForTesting();
    ResetJoystickForTesting();
    SetInputHost(&host);
    ResetInput();
    SetInputClock(now);
    SetPicturePlacement(&kTestPicture);
  }
  void TearDown() override {
    ResetJoystickForTesting();
    ResetInputForTesting();
    ResetMainWindowForTesting();
    SetInputHost(nullptr);
    FreeEnvFile();
    ResetSettingsCachesForTesting();
  }
  // Through the hook table, as the pump delivers them, stamped with the tick's clock.
  void Send(uint32_t m, WParam w = 0, LParam l = 0) {
    SetInputClock(now);
    MainWndProc(nullptr, m, w, l);
  }
  void KeyDown(uint32_t vk, bool repeat = false) { Send(msg::kKeyDown, vk, repeat ? (1 << 30) | 1 : 1); }
  void KeyUp(uint32_t vk) { Send(msg::kKeyUp, vk, static_cast<LParam>(0xC0000001u)); }
  void Mouse(uint32_t m, int x, int y) { Send(m, 0, msg::MakePointLParam(x, y)); }
  void Tick(int32_t ms = 0) {
    now += ms;
    SetInputClock(now);
    SnapshotInput();
  }

  FakeInputHost host;
  int32_t now = 5000;  // the VM clock of the current tick
};

}  // namespace sorvin::test
