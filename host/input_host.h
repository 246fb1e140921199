// What the input layer reaches outside the host: the skip modes that its keys switch, the
// menu-request flag, the menu's check marks and the platform's pointer, keyboard and joystick
// services. The VM clock and the picture's placement are pushed down instead (SetInputClock,
// SetPicturePlacement). Start-up installs the engine's implementation; the defaults answer with
// no skip and the platform services. Tests install fakes.
#pragma once

#include <cstdint>

namespace sorvin {

class InputHost {
 public:
  virtual ~InputHost() = default;

  virtual void SetSkipMode(int32_t mode) {}
  virtual bool IsForcedSkip() { return false; }
  virtual bool GetAutoMode() { return false; }
  virtual bool MenuRequestInProgress() { return false; }

  virtual void CheckMenuItem(int32_t id, bool checked) {}

  // Platform: real milliseconds, the pointer in window client pixels, the keyboard.
  virtual uint32_t RealMs();
  virtual bool CursorClientPos(int32_t* x, int32_t* y);
  virtual void WarpCursor(int32_t x, int32_t y);
  virtual void CaptureMouse(bool on);
  virtual bool CapsLockToggledAtStart();
  virtual int16_t AsyncKeyState(uint32_t vk);
  // A pad's axes (0 .. 65535) and buttons (bit 0 = button 1); false when it cannot be read.
  virtual bool ReadJoystick(int index, int32_t* x, int32_t* y, uint32_t* buttons);
  // A simulated key for the message queue, handled at the next pump like a real one.
  virtual void PostKey(uint32_t vk, bool down);
};

// Not owned; nullptr restores the default. Returns the previous one.
InputHost* SetInputHost(InputHost* host);
InputHost& GetInputHost();

}  // namespace sorvin
