/*
 * Writes clipboard text and carries one flag between calls: a set arms it even when the write
 * fails, and the next append spends it.
 */
#include "host/clipboard.h"

#include <string>

#include "platform/clipboard.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {
constexpr size_t kClipboardBufferSize = 4096;
bool g_append = false;
}  // namespace

int32_t SetClipboardText(std::string_view text) {
  g_append = true;
  return WriteClipboardText(text) ? 0 : -1;
}

int32_t AppendClipboardText(std::string_view text) {
  std::string result(text);
  if (g_append) {
    std::string current = sjis::Cut(ReadClipboardText().value_or(std::string()), kClipboardBufferSize - 1);
    // Sizes are in bytes: 3000 held and 1095 new make 4095 and are joined, while 1096 new would
    // drop the old text.
    if (current.size() + text.size() < kClipboardBufferSize)
      result = current + result;
    else
      result = sjis::Cut(text, kClipboardBufferSize - 1);
  }
  g_append = false;
  return WriteClipboardText(result) ? 0 : -1;
}

void ResetClipboardAppendForTesting() { g_append = false; }

}  // namespace sorvin
