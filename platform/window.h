// The window record and the calls that deliver messages to it. A Window without a screen is a
// plain record (tests use it); the SDL screen window (window_screen.h) derives from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/messages.h"

namespace sorvin {

using LResult = intptr_t;
using WindowProc = LResult (*)(Window* window, uint32_t message, WParam wParam, LParam lParam);

class Window {
 public:
  explicit Window(WindowProc proc, std::string title_cp932 = {});
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  WindowProc proc() const { return proc_; }
  bool destroyed() const { return destroyed_; }

  const std::string& title() const { return title_; }  // CP932
  virtual void SetTitle(std::string_view title_cp932) { title_ = title_cp932; }
  // Brings the window to the foreground.
  virtual void Raise() {}
  // Whether files dropped on the window arrive as kDropFiles (off until asked for).
  virtual void AcceptDroppedFiles(bool on) {}

  // Asks for one kPaint, delivered when no other message waits. Main thread only.
  void Invalidate() { invalid_ = true; }
  // Drops a pending kPaint (a loop that paints the window itself).
  void Validate() { invalid_ = false; }
  bool invalid() const { return invalid_; }

  // Frame around a kPaint: a screen window starts its frame, and afterwards draws its ImGui
  // layer over what the paint hooks drew and shows the result.
  virtual void BeginPaint() {}
  virtual void EndPaint() {}

  // Moves the window system's pending events into the message queue. While `modal` (a box is
  // open) input and close requests are dropped, as the disabled owner of a modal box gets none.
  virtual void PollEvents(bool modal) {}

 protected:
  friend void DestroyWindow(Window* window);
  virtual void ReleaseScreen() {}

 private:
  WindowProc proc_;
  std::string title_;
  bool invalid_ = false;
  bool destroyed_ = false;
};

// Delivers kDestroy to the window's procedure and closes its screen; the record stays valid
// (owned by its creator) but receives nothing more. A second call does nothing.
void DestroyWindow(Window* window);

// Calls the window's procedure at once (nesting allowed). 0 for a null or destroyed window.
LResult SendMessage(Window* window, uint32_t message, WParam wParam = 0, LParam lParam = 0);

// The default processing of a message nobody handled: kClose destroys the window, Alt+F4 asks
// to close it, the screen-saver and monitor-power commands are swallowed, everything else is 0.
LResult DefWindowProc(Window* window, uint32_t message, WParam wParam, LParam lParam);

// The first live window (in creation order) waiting for a kPaint, or null. Main thread only.
Window* FirstInvalidWindow();
// Lets every live window move its pending window-system events into the queue. Main thread only.
void PollWindowEvents(bool modal);

}  // namespace sorvin
