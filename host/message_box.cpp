#include "host/message_box.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/callbacks.h"
#include "platform/boxes.h"
#include "platform/exit.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

constexpr size_t kBoxTextSize = 1024;

std::string Format(const char* format, va_list ap) {
  va_list measure;
  va_copy(measure, ap);
  int n = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (n < 0) return std::string();
  std::string buf(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(buf.data(), buf.size(), format, ap);
  buf.resize(static_cast<size_t>(n));
  // Formatted in full first, so that the cut below the box size never splits a character.
  return sjis::Cut(buf, kBoxTextSize - 1);
}

BoxAnswer Show(const std::string& text, BoxButtons buttons, BoxIcon icon) {
  return ShowBox(BoxRequest{GetBoxCaption(), text, buttons, icon});
}

}  // namespace

void ShowFatalError(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string text = Format(format, ap);
  va_end(ap);
  RunLeaveFullScreenCallback();
  if (Show(text, BoxButtons::kRetryCancel, BoxIcon::kStop) == BoxAnswer::kRetry) return;
  RunQuitCallback();
  QuitProcess(-1);
}

void ShowError(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string text = Format(format, ap);
  va_end(ap);
  RunLeaveFullScreenCallback();
  Show(text, BoxButtons::kOk, BoxIcon::kStop);
}

void ShowWarning(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string text = Format(format, ap);
  va_end(ap);
  RunPreDialogCallback();
  Show(text, BoxButtons::kOk, BoxIcon::kExclamation);
}

void ShowInfo(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string text = Format(format, ap);
  va_end(ap);
  RunPreDialogCallback();
  Show(text, BoxButtons::kOk, BoxIcon::kNone);
}

int AskYesNo(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string text = Format(format, ap);
  va_end(ap);
  RunPreDialogCallback();
  return Show(text, BoxButtons::kYesNo, BoxIcon::kQuestion) == BoxAnswer::kYes ? 1 : 0;
}

namespace {
[[noreturn]] void OutOfMemory(const char* caption) {
  ShowBox(BoxRequest{caption, Jp("メモリ容量が不足しています。処理を中断します。"), BoxButtons::kOk, BoxIcon::kStop});
  QuitProcess(-1);
}
}  // namespace

void* CheckedMalloc(size_t n) {
  void* p = n > SIZE_MAX - 32 ? nullptr : std::malloc(n + 32);
  if (!p) OutOfMemory("malloc");
  return p;
}

void* CheckedRealloc(void* block, size_t n) {
  void* p = n > SIZE_MAX - 32 ? nullptr : std::realloc(block, n + 32);
  if (!p) OutOfMemory("realloc");
  return p;
}

}  // namespace sorvin
