// The engine's formatted message boxes and checked allocation. Texts are CP932; the format is
// always a literal of the engine (never outside text), checked by the compiler.
#pragma once

#include <cstddef>
#include <string>

#include "platform/boxes.h"

namespace sorvin {

#define SORVIN_PRINTF(f, a) __attribute__((format(printf, f, a)))

// Retry returns; Cancel runs the quit callback and ends the process with exit code -1.
void ShowFatalError(const char* format, ...) SORVIN_PRINTF(1, 2);
void ShowError(const char* format, ...) SORVIN_PRINTF(1, 2);
// An error box under its own caption instead of the window title (a reader's failure box).
void ShowCaptionedError(const char* caption, const char* text);
void ShowWarning(const char* format, ...) SORVIN_PRINTF(1, 2);
void ShowInfo(const char* format, ...) SORVIN_PRINTF(1, 2);
// 1 for Yes, else 0.
int AskYesNo(const char* format, ...) SORVIN_PRINTF(1, 2);

// The scripts' boxes: the pre-dialog step, the main window raised, then the box captioned with
// the window title. The text is shown as it is.
BoxAnswer ShowScriptBox(const std::string& text, BoxButtons buttons, BoxIcon icon);
// Allocation with 32 bytes of slack; exhausted memory shows a box and ends the process.
void* CheckedMalloc(size_t n);
void* CheckedRealloc(void* block, size_t n);

}  // namespace sorvin
