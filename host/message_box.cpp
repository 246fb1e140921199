#include "host/message_box.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/callbacks.h"
#include "host/clipboard.h"
#include "host/main_window.h"
#include "platform/boxes.h"
#include "platform/exit.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "platform/window_queue.h"

namespace sorvin {
namespace {

constexpr size_t kBoxTextSize = 1024;
constexpr size_t kSlack = 32;

// The whole text is formatted first, so that the cut below the buffer size can fall on a
// character boundary instead of leaving half a character behind.
std::string FormatBoxText(const char* format, va_list ap) {
  va_list measure;
  va_copy(measure, ap);
  int n = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (n < 0) return std::string();
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, ap);
  text.resize(static_cast<size_t>(n));
  return sjis::Cut(text, kBoxTextSize - 1);
}

enum class Kind { kFatal, kError, kWarning, kInfo, kAsk };

struct KindRule {
  BoxButtons buttons;
  BoxIcon icon;
  bool leave_full_screen;  // else the pre-dialog step
  bool to_clipboard;
};

constexpr KindRule kRules[] = {
    {BoxButtons::kRetryCancel, BoxIcon::kStop, true, true},  // fatal
    {BoxButtons::kOk, BoxIcon::kStop, true, true},           // error
    {BoxButtons::kOk, BoxIcon::kExclamation, false, true},   // warning
    {BoxButtons::kOk, BoxIcon::kNone, false, false},         // info
    {BoxButtons::kYesNo, BoxIcon::kQuestion, false, false},  // question
};

// Every step runs on the main thread: a box asked for on another thread (the sound streaming
// thread's errors) is done there while the asking thread waits, so the screen-mode switch and
// quitting never happen on a worker.
BoxAnswer RunBox(Kind kind, const std::string& text, const char* caption = nullptr) {
  const KindRule& rule = kRules[static_cast<int>(kind)];
  BoxAnswer answer = DeclineAnswer(rule.buttons);
  RunOnMainThread([&] {
    if (rule.leave_full_screen)
      RunLeaveFullScreenCallback();
    else
      RunPreDialogCallback();
    if (Window* w = GetMainWindow()) w->Raise();
    if (rule.to_clipboard) AppendClipboardText(text);
    answer =
        ShowBox(BoxRequest{caption ? std::string(caption) : GetBoxCaption(), text, rule.buttons, rule.icon});
    if (kind == Kind::kFatal && answer != BoxAnswer::kRetry) {
      RunQuitCallback();
      QuitProcess(-1);
    }
  });
  return answer;
}

#define SORVIN_BOX_TEXT(text)                   \
  va_list ap;                                   \
  va_start(ap, format);                         \
  std::string text = FormatBoxText(format, ap); \
  va_end(ap)

}  // namespace

void ShowFatalError(const char* format, ...) {
  SORVIN_BOX_TEXT(text);
  RunBox(Kind::kFatal, text);
}

void ShowError(const char* format, ...) {
  SORVIN_BOX_TEXT(text);
  RunBox(Kind::kError, text);
}

void ShowCaptionedError(const char* caption, const char* text) { RunBox(Kind::kError, text, caption); }

void ShowWarning(const char* format, ...) {
  SORVIN_BOX_TEXT(text);
  RunBox(Kind::kWarning, text);
}

void ShowInfo(const char* format, ...) {
  SORVIN_BOX_TEXT(text);
  RunBox(Kind::kInfo, text);
}

BoxAnswer ShowScriptBox(const std::string& text, BoxButtons buttons, BoxIcon icon) {
  BoxAnswer answer = DeclineAnswer(buttons);
  RunOnMainThread([&] {
    RunPreDialogCallback();
    if (Window* w = GetMainWindow()) w->Raise();
    answer = ShowBox(BoxRequest{GetMainWindowTitle(), text, buttons, icon});
  });
  return answer;
}

int AskYesNo(const char* format, ...) {
  SORVIN_BOX_TEXT(text);
  return RunBox(Kind::kAsk, text) == BoxAnswer::kYes ? 1 : 0;
}

namespace {
[[noreturn]] void OutOfMemory(const char* caption) {
  RunOnMainThread([caption] {
    ShowBox(BoxRequest{caption, Jp("メモリ容量が不足しています。処理を中断します。"), BoxButtons::kOk,
                       BoxIcon::kStop});
    QuitProcess(-1);
  });
  QuitProcess(-1);  // not reached: the main thread ended the process
}
}  // namespace

// A size so large that the slack would wrap (a negative count from a file, for one) is a
// shortage too, never a small block.
void* CheckedMalloc(size_t n) {
  void* p = n > SIZE_MAX - kSlack ? nullptr : std::malloc(n + kSlack);
  if (!p) OutOfMemory("malloc");
  // Decoders may read a little past the end; the slack reads as zeros.
  std::memset(static_cast<char*>(p) + n, 0, kSlack);
  return p;
}

void* CheckedRealloc(void* block, size_t n) {
  void* p = n > SIZE_MAX - kSlack ? nullptr : std::realloc(block, n + kSlack);
  if (!p) OutOfMemory("realloc");
  std::memset(static_cast<char*>(p) + n, 0, kSlack);
  return p;
}

}  // namespace sorvin
