// What the dispatcher's own built-ins reach above the script VM: the menus, the screen mode and
// the run control. Input, the mask and the cursor are the host's own services, called directly.
// Start-up installs the engine's implementation; until then the null host answers (nothing
// happens).
#pragma once

#include <string_view>

namespace sorvin {

class BuiltinHost {
 public:
  virtual ~BuiltinHost() = default;

  // The menus' enabled and checked items follow the input mask and the skip modes.
  virtual void UpdateMenuState() {}

  // Screen mode.
  virtual bool IsFullScreen() { return false; }
  virtual void SetFullScreen(bool on) {}

  // Run control.
  virtual void KeepSoundOnNextReset() {}
  virtual void SetNextStartScript(std::string_view name) {}
  virtual void CloseMovie() {}
  // A script's system menu hides the movie window while it is open.
  virtual void HideMovieWindow() {}
  virtual void ShowMovieWindow() {}
  // system_end: releases the script state, the objects and the window, then quits with code 0
  // through the quit seam. Returns only in tests, where the quit function throws.
  virtual void EndProgram();
};

// Not owned; nullptr restores the null host. Returns the previous one.
BuiltinHost* SetBuiltinHost(BuiltinHost* host);
BuiltinHost& GetBuiltinHost();

}  // namespace sorvin
