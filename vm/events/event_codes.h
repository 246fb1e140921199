// The event codes the engine fires itself. The scripts register handlers by name; these are
// the Crc32String values of names the game's scripts use, so they are fixed constants here.
#pragma once

#include <cstdint>

namespace sorvin {

// Start of every run: after-load flag, an empty string, the saved message-window flag.
constexpr uint32_t kEventRunStart = 0x38579896;

// Menu requests handed to the scripts.
constexpr uint32_t kEventHookMenuLoad = 0xaaf02220;
constexpr uint32_t kEventHookMenuSave = 0x7ce76169;
constexpr uint32_t kEventHookFullScreen = 0x57b19bf8;
constexpr uint32_t kEventHookWindowMode = 0xad050bff;
constexpr uint32_t kEventHookWideMode = 0xedf9f4f1;  // the WideMode registry value
constexpr uint32_t kEventHookCloseQuery = 0x4a6bf175;
constexpr uint32_t kEventHookNextChoice = 0x5cf65741;
constexpr uint32_t kEventHookPrevChoice = 0x2bf167d7;
constexpr uint32_t kEventHookHelp = 0xca908215;
constexpr uint32_t kEventHookConfig = 0x24b05f59;
constexpr uint32_t kEventHookMenuInterrupt = 0x42629f01;

// The message engine's notices.
constexpr uint32_t kEventWindowOpen = 0xF7A4C8D8;   // a, b
constexpr uint32_t kEventWindowClose = 0x0D9B7F0E;  // a, b
constexpr uint32_t kEventSpeakerName = 0x44A4FF72;  // the name
constexpr uint32_t kEventNewPage = 0x93B38A0B;
constexpr uint32_t kEventLineDrawn = 0x47BB540C;    // page, x, y, w, h, no-wait flag
constexpr uint32_t kEventLineSkipped = 0x1A95282E;  // dropped while skipping, not yet read
constexpr uint32_t kEventPageEnd = 0x20CE505D;
constexpr uint32_t kEventNewLine = 0x04AE36BD;
constexpr uint32_t kEventRecordG = 0xD3CA70E5;  // up to six values
constexpr uint32_t kEventRecordX = 0xEC771B85;  // a string

}  // namespace sorvin
