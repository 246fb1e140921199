/*
 * Keeps the text history as variable-length records packed against the end of a fixed buffer.
 * Appending moves everything towards the front, so the oldest bytes fall off and positions held
 * from before no longer match. Each record ends with its own length, which lets the walk go
 * backwards from the end, while the NUL after the text lets it go forwards. The search functions
 * build on these two walks, stepping between units that start at certain commands.
 */
#include "graphics/text/history.h"

#include <cstring>

namespace sorvin {
namespace {

THistoryBuffer g_history{};

// A record is an optional backslash, the text, a NUL and the total length in two bytes, low byte
// first. The command "w" becomes 5 bytes: backslash, w, 0, 5, 0. The text "abc" takes 6.
void Append(THistoryBuffer& h, bool command, std::string_view text) {
  // A NUL inside the text would end the record early for the forward walk.
  text = text.substr(0, text.find('\0'));
  const size_t n = text.size() + (command ? 4 : 3);
  // A record whose length does not fit in two bytes or in the buffer is dropped whole.
  if (n > 0xFFFF || n > h.size()) return;
  std::memmove(h.data(), h.data() + n, h.size() - n);
  uint8_t* r = h.data() + h.size() - n;
  if (command) *r++ = '\\';
  std::memcpy(r, text.data(), text.size());
  r[text.size()] = 0;
  h[h.size() - 2] = static_cast<uint8_t>(n & 0xFF);
  h[h.size() - 1] = static_cast<uint8_t>(n >> 8);
}

// The length of the record that ends at o; 0 when there is none.
int32_t LengthBefore(const THistoryBuffer& h, int32_t o) {
  if (o < 2 || o > kHistoryBytes) return 0;
  return h[o - 2] | h[o - 1] << 8;
}

bool IsCommand(const THistoryBuffer& h, int32_t o, char kind) {
  THistoryRecord r;
  return ReadHistoryRecord(h, o, r) && r.command && r.text.size() == 1 && r.text[0] == kind;
}

// A page starts at "\w"; a block also at a "\n" that directly follows a "\p".
bool StartsUnit(const THistoryBuffer& h, int32_t mode, int32_t o) {
  if (IsCommand(h, o, 'w')) return true;
  // A "\p" record is exactly 5 bytes long, so its backslash and letter sit at o - 5 and o - 4.
  return mode == 0 && o >= 5 && IsCommand(h, o, 'n') && h[o - 5] == '\\' && h[o - 4] == 'p';
}

// Text and "\p" records are what make a unit worth stepping to.
bool HasContent(const THistoryBuffer& h, int32_t o) {
  THistoryRecord r;
  return ReadHistoryRecord(h, o, r) && (!r.command || (r.text.size() == 1 && r.text[0] == 'p'));
}

}  // namespace

THistoryBuffer& GetHistoryBuffer() { return g_history; }
void ClearHistory() { g_history.fill(0); }

void AppendHistoryCommand(THistoryBuffer& h, std::string_view record) { Append(h, true, record); }
void AppendHistoryText(THistoryBuffer& h, std::string_view text) { Append(h, false, text); }

// The text returned is a view into the buffer, so it holds only until the next append or clear.
bool ReadHistoryRecord(const THistoryBuffer& h, int32_t o, THistoryRecord& out) {
  if (o < 0 || o >= kHistoryBytes) return false;
  const char* p = reinterpret_cast<const char*>(h.data()) + o;
  const size_t room = static_cast<size_t>(kHistoryBytes - o);
  const void* nul = std::memchr(p, 0, room);
  if (!nul) return false;
  const size_t len = static_cast<size_t>(static_cast<const char*>(nul) - p);
  // The NUL must be followed by the two length bytes within the buffer.
  if (len + 3 > room) return false;
  out.command = len > 0 && p[0] == '\\';
  out.text = out.command ? std::string_view(p + 1, len - 1) : std::string_view(p, len);
  out.length = static_cast<int32_t>(len + 3);
  return true;
}

int32_t ClampHistoryPosition(int32_t o) { return o < 0 || o > kHistoryBytes ? kHistoryBytes : o; }

// Steps back record by record until a unit start is met after some content has been seen, so empty
// units are passed over. Returning o unchanged means there is nothing earlier, and callers use
// that to stop.
int32_t PrevHistoryUnit(const THistoryBuffer& h, int32_t mode, int32_t o) {
  o = ClampHistoryPosition(o);
  int32_t len = LengthBefore(h, o);
  if (len == 0) return o;
  int32_t c = o;
  bool seen = false;
  for (;;) {
    c -= len;
    // The walk ran into the front: what lies there may have lost its beginning.
    if (c <= 2) return o;
    if (HasContent(h, c)) seen = true;
    if (seen && StartsUnit(h, mode, c)) return c;
    len = LengthBefore(h, c);
    // A zero length marks the unused front of the buffer, so c is the oldest record and serves as
    // the start.
    if (len == 0) return c;
  }
}

int32_t LastHistoryUnitStart(const THistoryBuffer& h, int32_t mode) {
  return PrevHistoryUnit(h, mode, kHistoryBytes);
}

// Returns o itself when no later unit starts.
int32_t FindNextHistoryUnit(const THistoryBuffer& h, int32_t mode, int32_t o) {
  o = ClampHistoryPosition(o);
  THistoryRecord r;
  if (!ReadHistoryRecord(h, o, r)) return o;
  int32_t p = o + r.length;
  while (p < kHistoryBytes && !StartsUnit(h, mode, p)) {
    if (!ReadHistoryRecord(h, p, r)) return o;
    p += r.length;
  }
  if (p >= kHistoryBytes) return o;
  int32_t q = p;
  // Moves on over starts that have no content between them: for "\w", "\w", text, the result is
  // the second "\w".
  while (p < kHistoryBytes && ReadHistoryRecord(h, p, r)) {
    if (StartsUnit(h, mode, p)) q = p;
    if (HasContent(h, p)) break;
    p += r.length;
  }
  return q;
}

int32_t CountHistoryUnits(const THistoryBuffer& h, int32_t mode) {
  int32_t s = LastHistoryUnitStart(h, 1);
  for (int32_t count = 1;; ++count) {
    const int32_t c = PrevHistoryUnit(h, mode, s);
    // An unmoved position ends the count, so even an empty history counts as 1.
    if (c == s) return count;
    s = c;
  }
}

int32_t FindHistoryBack(const THistoryBuffer& h, int32_t mode, int32_t n) {
  int32_t s = LastHistoryUnitStart(h, mode);
  // n = 1 gives the latest unit, and an n beyond the history stops at the oldest one reachable.
  for (int32_t k = 1; k < n; ++k) {
    const int32_t c = PrevHistoryUnit(h, mode, s);
    if (c == s) break;
    s = c;
  }
  return s;
}

}  // namespace sorvin
