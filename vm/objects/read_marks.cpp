/*
 * Keeps a singly linked list of heap-allocated bitmaps, found by name and filled in one bit at a
 * time; a record's address stays valid until the record is unlinked.
 */
#include "vm/objects/read_marks.h"

#include <cstdlib>
#include <cstring>

#include "host/message_box.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {
TReadMark* g_head = nullptr;
}  // namespace

TReadMark* ReadMarkListHead() { return g_head; }

TReadMark* FindReadMark(std::string_view name) {
  for (TReadMark* m = g_head; m; m = m->next) {
    if (sjis::CompareIgnoreCase(m->name, name) == 0) return m;
  }
  return nullptr;
}

TReadMark* CreateReadMark(std::string_view name, int32_t line_count) {
  auto* m = static_cast<TReadMark*>(CheckedMalloc(sizeof(TReadMark)));
  std::memset(m, 0, sizeof *m);
  std::string cut = sjis::Cut(name, sizeof m->name - 1);
  std::memcpy(m->name, cut.data(), cut.size());
  m->line_count = line_count;
  // Sixteen spare bytes follow the rounded-up bitmap: 9 lines give 16 / 8 + 16 = 18 bytes. The
  // 64-bit sum keeps the + 7 from overflowing.
  m->data_size = static_cast<int32_t>((int64_t{line_count} + 7) / 8 + 16);
  m->data = static_cast<uint8_t*>(CheckedMalloc(static_cast<size_t>(m->data_size)));
  std::memset(m->data, 0, static_cast<size_t>(m->data_size));
  m->next = g_head;
  g_head = m;
  return m;
}

void UnlinkReadMark(TReadMark* mark) {
  // Walks the links rather than the records, so the head needs no special case. A mark that is not
  // in the list is left alone.
  for (TReadMark** p = &g_head; *p; p = &(*p)->next) {
    if (*p == mark) {
      *p = mark->next;
      std::free(mark->data);
      std::free(mark);
      return;
    }
  }
}

void FreeAllReadMarks() {
  while (g_head) UnlinkReadMark(g_head);
}

bool TestAndSetReadMark(TReadMark* mark, int32_t line) {
  if (!mark || line < 0 || line >= mark->line_count || line / 8 >= mark->data_size) return false;
  uint8_t& byte = mark->data[line / 8];
  uint8_t bit = static_cast<uint8_t>(1u << (line % 8));
  bool was = (byte & bit) != 0;
  byte |= bit;
  return was;
}

}  // namespace sorvin
