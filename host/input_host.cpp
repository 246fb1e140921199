/*
 * Supplies the input code with clock, pointer, keyboard and joystick through one current host,
 * whose methods here pass straight on to the platform. GetInputHost returns the built-in default
 * until SetInputHost puts another in its place.
 */
#include "host/input_host.h"

#include "host/main_window.h"
#include "platform/clock.h"
#include "platform/input_devices.h"
#include "platform/joystick.h"
#include "platform/window_queue.h"

namespace sorvin {
namespace {
InputHost g_default;
InputHost* g_host = &g_default;
}  // namespace

uint32_t InputHost::RealMs() { return NowMs(); }
bool InputHost::CursorClientPos(int32_t* x, int32_t* y) { return QueryCursorClientPos(x, y); }
void InputHost::WarpCursor(int32_t x, int32_t y) { WarpCursorToClient(x, y); }
void InputHost::CaptureMouse(bool on) { SetMouseCapture(on); }
bool InputHost::CapsLockToggledAtStart() { return QueryCapsLockToggle(); }
int16_t InputHost::AsyncKeyState(uint32_t vk) { return QueryAsyncKeyState(vk); }

bool InputHost::ReadJoystick(int index, int32_t* x, int32_t* y, uint32_t* buttons) {
  JoystickReading r;
  // The sorvin:: picks the free function; without it the name would find this method.
  if (!sorvin::ReadJoystick(index, &r)) return false;
  *x = r.x;
  *y = r.y;
  *buttons = r.buttons;
  return true;
}

void InputHost::PostKey(uint32_t vk, bool down) {
  // Key-down: repeat count 1; key-up: previous state and transition bits, as the keyboard sends.
  LParam lp = down ? 1 : static_cast<LParam>(0xC0000001u);
  PostMessage(GetMainWindow(), down ? msg::kKeyDown : msg::kKeyUp, vk, lp);
}

InputHost* SetInputHost(InputHost* host) {
  // Null stands for the default, so passing the result back later restores what was there. The
  // host is not owned and must outlive its use.
  InputHost* old = g_host == &g_default ? nullptr : g_host;
  g_host = host ? host : &g_default;
  return old;
}

InputHost& GetInputHost() { return *g_host; }

}  // namespace sorvin
