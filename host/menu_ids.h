// Command ids of the menu items and the numbered menu requests handed to the scripts.
#pragma once

#include <cstdint>

namespace sorvin {

namespace menu_id {
constexpr uint32_t kExit = 40001, kFullScreen = 40002, kWindow = 40003, kAbout = 40004, kSpeed = 40005,
                   kVolume = 40006, kCapture = 40007, kForceSkip = 40008, kSave = 40009, kLoad = 40010,
                   kSaveAs = 40011, kLoadByName = 40012, kReadSkip = 40013, kAutoPlay = 40014,
                   kBacklog = 40015, kToTitle = 40017, kNanido0 = 40018, kNanido4 = 40022, kSpeed0 = 40023,
                   kSpeed3 = 40026, kHelp = 40028, kConfig = 40030, kScreenOption = 40034, kFont = 40035,
                   kErrorLog = 40037, kVoiceSetup = 40038, kJoystick = 40039, kNoMovie = 40040,
                   kUserSupport = 40041, kHelpRequest = 40042, kQuickSave = 40045, kQuickLoad = 40046,
                   kPrevChoice = 40047, kNextChoice = 40048, kWideMode = 40049;
}  // namespace menu_id

// TMenuRequestCode: what the scripts' menu-request handlers are asked to do.
namespace menu_request {
constexpr int32_t kLoad = 1, kLoadByName = 2, kSave = 3, kSaveByName = 4, kQuickLoad = 5, kQuickSave = 6,
                  kFullScreen = 92, kWindow = 93, kWideMode = 94, kClose = 95, kNextChoice = 96,
                  kPrevChoice = 97, kHelp = 98, kConfig = 99;
}  // namespace menu_request

}  // namespace sorvin
