// Window message records and their constants. The numbers are those of the Windows messages they
// stand for, so that message rules written against those numbers carry over unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sorvin {

class Window;

using WParam = uintptr_t;
using LParam = intptr_t;

// Files dropped on the window (CP932 names). A kDropFiles record's wParam points at this list,
// which lives as long as the record is being dispatched.
using DropList = std::vector<std::string>;

struct Message {
  Window* window = nullptr;  // null for a thread message (kQuit)
  uint32_t message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
  std::shared_ptr<const DropList> drop;  // kDropFiles only
};

// The drop list of a kDropFiles message being dispatched.
inline const DropList* DropListFromWParam(WParam w) { return reinterpret_cast<const DropList*>(w); }

namespace msg {
constexpr uint32_t kNull = 0x0000;
constexpr uint32_t kCreate = 0x0001;
constexpr uint32_t kDestroy = 0x0002;
constexpr uint32_t kSize = 0x0005;
constexpr uint32_t kActivate = 0x0006;
constexpr uint32_t kSetFocus = 0x0007;
constexpr uint32_t kKillFocus = 0x0008;
constexpr uint32_t kPaint = 0x000F;
constexpr uint32_t kClose = 0x0010;
constexpr uint32_t kQuit = 0x0012;
constexpr uint32_t kCopyData = 0x004A;
constexpr uint32_t kDisplayChange = 0x007E;
constexpr uint32_t kKeyDown = 0x0100;
constexpr uint32_t kKeyUp = 0x0101;
constexpr uint32_t kChar = 0x0102;
constexpr uint32_t kSysKeyDown = 0x0104;
constexpr uint32_t kSysKeyUp = 0x0105;
constexpr uint32_t kSysChar = 0x0106;
constexpr uint32_t kCommand = 0x0111;
constexpr uint32_t kSysCommand = 0x0112;
constexpr uint32_t kTimer = 0x0113;
constexpr uint32_t kInitMenu = 0x0116;
constexpr uint32_t kMenuSelect = 0x011F;
constexpr uint32_t kMouseMove = 0x0200;
constexpr uint32_t kLButtonDown = 0x0201;
constexpr uint32_t kLButtonUp = 0x0202;
constexpr uint32_t kLButtonDblClk = 0x0203;
constexpr uint32_t kRButtonDown = 0x0204;
constexpr uint32_t kRButtonUp = 0x0205;
constexpr uint32_t kRButtonDblClk = 0x0206;
constexpr uint32_t kMButtonDown = 0x0207;
constexpr uint32_t kMButtonUp = 0x0208;
constexpr uint32_t kMButtonDblClk = 0x0209;
constexpr uint32_t kMouseWheel = 0x020A;
constexpr uint32_t kDropFiles = 0x0233;
constexpr uint32_t kMouseLeave = 0x02A3;
constexpr uint32_t kUser = 0x0400;
constexpr uint32_t kApp = 0x8000;

// kActivate wParam
constexpr WParam kWaInactive = 0;
constexpr WParam kWaActive = 1;
// kSize wParam
constexpr WParam kSizeRestored = 0;
constexpr WParam kSizeMinimized = 1;
constexpr WParam kSizeMaximized = 2;
// kSysCommand wParam
constexpr WParam kScClose = 0xF060;
constexpr WParam kScKeyMenu = 0xF100;
constexpr WParam kScScreenSave = 0xF140;
constexpr WParam kScMonitorPower = 0xF170;
// Mouse-message wParam key state
constexpr WParam kMkLButton = 0x0001;
constexpr WParam kMkRButton = 0x0002;
constexpr WParam kMkShift = 0x0004;
constexpr WParam kMkControl = 0x0008;
constexpr WParam kMkMButton = 0x0010;
constexpr int kWheelDelta = 120;

// True for the keyboard and mouse messages that a modal box or an ImGui window withholds.
constexpr bool IsInputMessage(uint32_t m) {
  return (m >= kKeyDown && m <= 0x0109) || (m >= kMouseMove && m <= 0x020E) || m == kMouseLeave;
}

// lParam of mouse messages: client x in the low word, y in the high word, both signed 16 bits.
constexpr LParam MakePointLParam(int x, int y) {
  return static_cast<LParam>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                             (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}
constexpr int PointX(LParam l) { return static_cast<int16_t>(static_cast<uint32_t>(l) & 0xFFFF); }
constexpr int PointY(LParam l) { return static_cast<int16_t>((static_cast<uint32_t>(l) >> 16) & 0xFFFF); }
}  // namespace msg

// Virtual-key codes of the keyboard messages.
namespace vk {
constexpr uint32_t kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kShift = 0x10, kControl = 0x11, kMenu = 0x12,
                   kPause = 0x13, kCapital = 0x14, kEscape = 0x1B, kSpace = 0x20, kPrior = 0x21, kNext = 0x22,
                   kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28,
                   kSnapshot = 0x2C, kInsert = 0x2D, kDelete = 0x2E, kNumpad0 = 0x60, kMultiply = 0x6A,
                   kAdd = 0x6B, kSubtract = 0x6D, kDecimal = 0x6E, kDivide = 0x6F, kF1 = 0x70, kF4 = 0x73,
                   kF10 = 0x79, kF12 = 0x7B, kNumLock = 0x90, kScroll = 0x91, kOem1 = 0xBA, kOemPlus = 0xBB,
                   kOemComma = 0xBC, kOemMinus = 0xBD, kOemPeriod = 0xBE, kOem2 = 0xBF, kOem3 = 0xC0,
                   kOem4 = 0xDB, kOem5 = 0xDC, kOem6 = 0xDD, kOem7 = 0xDE;
}  // namespace vk

}  // namespace sorvin
