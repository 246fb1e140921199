// The text history: one fixed buffer with the newest record ending at its last byte and zeros
// before the oldest. A record is a command ("\" text NUL) or a message text (text NUL), each
// followed by its whole length as a little-endian u16. Positions are byte offsets; every read
// stays inside the buffer, since the buffer may come from a save file.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace sorvin {

constexpr int32_t kHistoryBytes = 40000;
using THistoryBuffer = std::array<uint8_t, kHistoryBytes>;

THistoryBuffer& GetHistoryBuffer();
void ClearHistory();

// Appends one record, dropping the oldest bytes. A record that cannot fit is left out.
void AppendHistoryCommand(THistoryBuffer& h, std::string_view record);
void AppendHistoryText(THistoryBuffer& h, std::string_view text);

// The record at o: its text (without the "\" of a command) and whole length. False when o is
// not inside the buffer, or no NUL and length follow within it.
struct THistoryRecord {
  bool command = false;
  std::string_view text;
  int32_t length = 0;
};
bool ReadHistoryRecord(const THistoryBuffer& h, int32_t o, THistoryRecord& out);

// Positions from scripts: -1 and anything outside 0..kHistoryBytes mean the end.
int32_t ClampHistoryPosition(int32_t o);

// The start of the unit before o in the mode (page or block); o when there is none.
int32_t PrevHistoryUnit(const THistoryBuffer& h, int32_t mode, int32_t o);
// The start of the last unit; kHistoryBytes for an empty history.
int32_t LastHistoryUnitStart(const THistoryBuffer& h, int32_t mode);
// The start of the next unit after o that has content; o when there is none.
int32_t FindNextHistoryUnit(const THistoryBuffer& h, int32_t mode, int32_t o);
// Pages, or blocks before the start of the last page, plus one.
int32_t CountHistoryUnits(const THistoryBuffer& h, int32_t mode);
// The start of the last unit, then n - 1 units further back.
int32_t FindHistoryBack(const THistoryBuffer& h, int32_t mode, int32_t n);

}  // namespace sorvin
