// What the dispatcher's own built-ins reach outside the script VM beyond the interpreter's host:
// the input mask, the cursor, the screen mode, the menus and the end of the program. Start-up
// installs the engine's implementation; until then the null host answers (nothing happens).
#pragma once

#include <cstdint>
#include <string_view>

namespace sorvin {

class BuiltinHost {
 public:
  virtual ~BuiltinHost() = default;

  // Input mask: MaskInput returns true when input was not masked before.
  virtual bool MaskInput() { return true; }
  virtual void UnmaskInput() {}
  // Records a press of the aux code as if the user made it (the next-choice jump).
  virtual void InjectAuxPress() {}
  virtual bool IsControlKeyDown() { return false; }
  virtual void UpdateMenuState() {}

  // Cursor.
  virtual bool IsCursorInView() { return false; }
  virtual bool IsCursorShown() { return true; }
  virtual void RestoreCursor() {}
  virtual void HideCursor() {}
  virtual void SetInputCursorPos(int32_t x, int32_t y) {}
  virtual void MoveCursorTo(int32_t x, int32_t y) {}

  // Screen mode.
  virtual bool IsFullScreen() { return false; }
  virtual void SetFullScreen(bool on) {}

  // Run control.
  virtual void KeepSoundOnNextReset() {}
  virtual void SetNextStartScript(std::string_view name) {}
  virtual void CloseMovie() {}
  // system_end: releases the script state, the objects and the window, then quits with code 0
  // through the quit seam. Returns only in tests, where the quit function throws.
  virtual void EndProgram();
};

// Not owned; nullptr restores the null host. Returns the previous one.
BuiltinHost* SetBuiltinHost(BuiltinHost* host);
BuiltinHost& GetBuiltinHost();

}  // namespace sorvin
