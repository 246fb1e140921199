// Screen capture: the part of the front buffer the window shows, as a 24-bit BMP file the
// player picks in a save dialog (the menu command and F5).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "graphics/pages/page.h"

namespace sorvin {

// The file's bytes for the rectangle of a 24-bit page (bottom row first, rows padded to 4 bytes,
// two zero bytes at the end). Empty for an 8-bit page.
std::string EncodeScreenBmp(const TPage& page, const TPageRect& visible);

// 0 written (whole, through a temp file and rename), 1 not: no front buffer, an 8-bit one, or
// a file that cannot be written.
int32_t WriteScreenBmp(const std::string& host_path);

// The proposed file name: base "(yy年mm月dd日 HH時MM分SS秒).bmp" (CP932).
std::string CaptureFileName(const std::string& base, const std::tm& t);

// The menu command: 0 saved, -1 not.
int32_t CaptureScreen();

}  // namespace sorvin
