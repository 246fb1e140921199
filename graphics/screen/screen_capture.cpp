/*
 * Saves the visible part of the front buffer as a BMP file chosen by the player. The capture
 * command proposes a folder and a dated name, asks for a path, and hands it to the writer, which
 * encodes the whole file in memory before it touches the disk. Registry strings and the length
 * check use CP932, while the dialog and file paths use UTF-8, so text is converted at each
 * crossing.
 */
#include "graphics/screen/screen_capture.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "graphics/pages/page_store.h"
#include "graphics/screen/screen_view.h"
#include "host/callbacks.h"
#include "host/env_file.h"
#include "host/input_state.h"
#include "host/main_window.h"
#include "host/message_box.h"
#include "host/settings_registry.h"
#include "platform/atomic_file.h"
#include "platform/byte_writer.h"
#include "platform/file_chooser.h"
#include "platform/text_encoding.h"
#include "vm/exec/run_mode.h"

namespace sorvin {
namespace {

// A chosen path this long or longer is refused, as the capture always was.
constexpr size_t kMaxCapturePathBytes = 192;

// With an error code, current_path returns an empty path on failure instead of throwing, which
// leaves the relative folder "savedata".
std::string DefaultCaptureFolder() {
  std::error_code ec;
  return (std::filesystem::current_path(ec) / "savedata").string();
}

std::string CaptureBaseName() {
  if (GetRunMode() != kRunProduct) return GetMainWindowTitle();
  // The product name is read once and kept for the process; in other run modes the window title is
  // asked for at each capture.
  static std::string name = [] {
    char buffer[512];
    return std::string(GetEnvString("CAPTURE_NAME", buffer, sizeof buffer, "Capture_"));
  }();
  return name;
}

}  // namespace

// The rectangle must lie inside the page, as rows are read without a bounds check; WriteScreenBmp
// passes one already clipped.
std::string EncodeScreenBmp(const TPage& page, const TPageRect& r) {
  if (page.is8 || r.w <= 0 || r.h <= 0) return {};
  // Rows round up to 4 bytes: 5 pixels are 15 bytes, stored as 16.
  const uint32_t row_bytes = (3u * static_cast<uint32_t>(r.w) + 3u) & ~3u;
  const uint32_t pixels = row_bytes * static_cast<uint32_t>(r.h);
  ByteWriter w;
  w.Bytes("BM");
  // 54 is the 14-byte file header plus the 40-byte info header, and 2 counts the closing zeros. A
  // 5 x 2 picture gives 54 + 32 + 2 = 88.
  w.U32(54 + pixels + 2);
  w.U32(0);
  w.U32(54);
  // The page's own header with the rectangle's size, rows bottom-up.
  const TBitmapInfoHeader& h = page.info.header;
  w.U32(40);
  w.I32(r.w);
  w.I32(r.h);
  w.U16(1);
  w.U16(24);
  w.U32(0);
  w.U32(h.biSizeImage);
  w.I32(h.biXPelsPerMeter);
  w.I32(h.biYPelsPerMeter);
  w.U32(h.biClrUsed);
  w.U32(h.biClrImportant);
  const std::string padding(row_bytes - 3u * static_cast<uint32_t>(r.w), '\0');
  for (int32_t j = 0; j < r.h; ++j) {
    const uint8_t* row = page.Row(r.y + r.h - 1 - j) + 3 * r.x;
    w.Bytes(std::string_view(reinterpret_cast<const char*>(row), 3u * static_cast<size_t>(r.w)));
    w.Bytes(padding);
  }
  w.U16(0);
  return w.Take();
}

int32_t WriteScreenBmp(const std::string& host_path) {
  TPage* front = GetFrontBuffer();
  if (!front || front->is8) return 1;
  TPageRect visible;
  GetVisiblePageRect(&visible);
  std::string bytes = EncodeScreenBmp(*front, visible);
  if (bytes.empty()) return 1;
  return AtomicWriteFile(host_path, bytes) ? 0 : 1;
}

std::string CaptureFileName(const std::string& base, const std::tm& t) {
  char stamp[160];
  // tm_year counts from 1900 and tm_mon from 0; the remainders keep each field to two digits, so
  // tm_year 124 prints as 24.
  std::snprintf(stamp, sizeof stamp, Jp("(%02d年%02d月%02d日 %02d時%02d分%02d秒).bmp"),
                (t.tm_year + 1900) % 100, (t.tm_mon + 1) % 100, t.tm_mday % 100, t.tm_hour % 100,
                t.tm_min % 100, t.tm_sec % 100);
  return base + stamp;
}

int32_t CaptureScreen() {
  std::string folder =
      Cp932ToUtf8Lossy(ReadEngineRegString("CapFolder", Utf8ToCp932Lossy(DefaultCaptureFolder())));
  TPage* front = GetFrontBuffer();
  int32_t result = -1;
  if (front && !front->is8) {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    FileChooserRequest ask;
    ask.title = Jp("画面の保存(キャプチャ)");
    ask.folder = folder;
    ask.proposed = Cp932ToUtf8Lossy(CaptureFileName(CaptureBaseName(), t));
    ask.extension = "bmp";
    RunPreDialogCallback();
    if (std::optional<std::string> chosen = ChooseFile(ask)) {
      // The limit counts CP932 bytes, not characters, so 191 bytes is the longest path accepted.
      if (Utf8ToCp932Lossy(*chosen).size() >= kMaxCapturePathBytes) {
        ShowError("%s", Jp("ファイル名が長すぎます"));
      } else if (WriteScreenBmp(*chosen) == 0) {
        // The folder is remembered only after a successful write.
        WriteEngineRegString("CapFolder",
                             Utf8ToCp932Lossy(std::filesystem::path(*chosen).parent_path().string()));
        result = 0;
      }
    }
  }
  ResetInput();
  return result;
}

}  // namespace sorvin
