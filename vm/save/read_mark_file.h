// The read-mark file "savedata\sorvin_readmark.snm": entries of a 148-byte header (name of 128
// bytes, data size, line count, 12 unused bytes) and the bitmap, with no file header or count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vm/objects/read_marks.h"

namespace sorvin {

constexpr size_t kReadMarkHeaderBytes = 148;

struct TReadMarkEntry {
  std::string name;
  uint32_t line_count = 0;
  std::string bitmap;  // (line_count + 7) / 8 + 16 bytes
};

// The entries of the list from its head.
std::string BuildReadMarkFile(const TReadMark* head);
// The entries up to the first that is cut short or does not hold together (a name without its
// end, a data size that does not match the line count, a line count of 0 or out of range).
std::vector<TReadMarkEntry> ParseReadMarkFile(std::string_view bytes);

// Once per process: the file's entries join the list (each at the head).
void LoadReadMarks();
// Writes the whole list (not under LOADSAVEDISABLE, nor when it is empty); the records stay,
// as loaded objects and frames point at them. False when the write failed.
bool SaveReadMarks();

// Test aid: the next LoadReadMarks reads again.
void ForgetReadMarkFileForTesting();

}  // namespace sorvin
