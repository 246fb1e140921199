// The read-mark records: one bitmap of read lines per script object name. They outlive the
// objects (the list is written to disk at program end by the saved-state code).
#pragma once

#include <cstdint>
#include <string_view>

namespace sorvin {

struct TReadMark {
  char name[128];  // object name, as TScriptObject::name
  int32_t line_count;
  int32_t data_size;  // (line_count + 7) / 8 + 16 bytes
  uint8_t* data;      // bit `line` is byte line / 8, bit line % 8, least significant first
  TReadMark* next;
};

TReadMark* ReadMarkListHead();
// Case-insensitive (multibyte-aware) name match; none when absent.
TReadMark* FindReadMark(std::string_view name);
// A zero-filled record at the head of the list; line_count must be 1 .. kMaxObjectLines.
TReadMark* CreateReadMark(std::string_view name, int32_t line_count);
void UnlinkReadMark(TReadMark* mark);  // and frees it
void FreeAllReadMarks();

// The previous bit of the line, which is then set. Lines outside 0 .. line_count-1 read as
// unread and set nothing, so a marker from a damaged object never writes outside the bitmap.
bool TestAndSetReadMark(TReadMark* mark, int32_t line);

}  // namespace sorvin
