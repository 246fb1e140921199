// The screen-mode hook: which window messages switch between window and full screen.
#include <cstdlib>

#include "host/display_modes.h"
#include "platform/clock.h"
#include "platform/display_window.h"

namespace sorvin {
namespace {

constexpr uint32_t kDebounceMs = 1000;
constexpr uint32_t kFocusGraceMs = 2000;

uint32_t SinceLastToggle() {
  const TScreenModeState& s = GetScreenModeState();
  if (!s.toggled) return UINT32_MAX;
  return static_cast<uint32_t>(std::abs(static_cast<int32_t>(NowMs() - s.last_toggle)));
}

// The engine's own switch to window after a minimise: the display comes back without the
// always-on-top step of a normal leave.
void DropAfterMinimise() {
  ComputeWindowRects();
  PumpMessages();
  if (IsFullScreen()) {
    if (GetScreenModeState().topmost) GetScreenModeState().topmost(-1);
    DropToWindow(1);
    ApplyMenuBarLayout();
  }
  PumpMessages();
}

bool IsAltEnter(uint32_t message, WParam wParam) {
  return message == msg::kSysKeyDown && wParam == vk::kReturn;
}

// A toggle less than a second after the last one is a bounce and is dropped.
void Toggle(bool to_window, bool minimised = false) {
  if (SinceLastToggle() < kDebounceMs) return;
  RecordScreenModeToggle(NowMs());
  const TScreenModeState& s = GetScreenModeState();
  ModeCallback cb = to_window ? s.to_window : s.to_full;
  if (cb) {
    cb();
  } else if (minimised) {
    DropAfterMinimise();
  } else {
    ComputeWindowRects();
    PumpMessages();
    SwitchFullScreen(to_window ? 0 : 1);
    PumpMessages();
  }
}

}  // namespace

int32_t ScreenModeHook(Window*, uint32_t message, WParam wParam, LParam lParam) {
  if (message == msg::kSize && wParam == msg::kSizeMinimized && IsFullScreen()) {
    Toggle(true, true);
  } else if (message == msg::kSize && wParam == msg::kSizeMaximized) {
    GetScreenModeOps().RestoreWindow();
    Toggle(IsFullScreen() != 0);
  }
  const TScreenModeState& s = GetScreenModeState();
  if (IsFullScreen()) {
    switch (message) {
      case msg::kKillFocus:
        if (!s.keep_on_focus_loss && SinceLastToggle() >= kFocusGraceMs &&
            !GetScreenModeOps().HasKeyboardFocus())
          Toggle(true);
        return 0;
      case msg::kDisplayChange:
        // Someone else changed the display: the engine is windowed from here on.
        DropToWindow(1);
        return 0;
      case msg::kSysCommand:
        if ((wParam & 0xFFF0) == msg::kScKeyMenu) ShowMenuBar(1);
        return 0;
      case msg::kMenuSelect:
        if (((wParam >> 16) & 0xFFFF) == 0xFFFF && lParam == 0) ShowMenuBar(0);
        return 0;
      default:
        break;
    }
    if ((message == msg::kKeyDown && wParam == s.hot_key) || IsAltEnter(message, wParam)) Toggle(true);
    return 0;
  }
  if (message == msg::kSize && wParam == msg::kSizeRestored) {
    // The user cannot resize the window: it goes back to the windowed size.
    int32_t w = s.windowed.right - s.windowed.left, h = s.windowed.bottom - s.windowed.top;
    Rect now;
    if (s.rects_ready && GetScreenModeOps().GetWindowRect(&now) &&
        (now.right - now.left != w || now.bottom - now.top != h))
      GetScreenModeOps().SetWindowRect({now.left, now.top, now.left + w, now.top + h});
    return 0;
  }
  if ((message == msg::kKeyDown && wParam == s.hot_key) || IsAltEnter(message, wParam)) Toggle(false);
  return 0;
}

}  // namespace sorvin
