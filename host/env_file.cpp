#include "host/env_file.h"

#include <cstring>

#include "host/c_text.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {

constexpr size_t kLineBuffer = 512;  // one read takes at most 511 bytes, as fgets would
constexpr int kMaxLineReads = 400;   // skipped lines count too
constexpr size_t kValueReach = 99;   // the value must start within 99 bytes after the key's end
constexpr char kEndOfFileByte = 0x1A;

TEnvEntry* g_head = nullptr;
TEnvEntry* g_tail = nullptr;

// Reads like fgets on a stream opened in text mode: CR LF becomes LF and 0x1A ends the file,
// so files written on Windows keep their line count and line lengths.
class TextModeReader {
 public:
  explicit TextModeReader(std::string_view bytes) : bytes_(bytes) {}

  // Fills line[0..510] up to and including a LF; false at the end of the file.
  bool ReadLine(char (&line)[kLineBuffer]) {
    size_t n = 0;
    while (n < kLineBuffer - 1 && pos_ < bytes_.size()) {
      char c = bytes_[pos_];
      if (c == kEndOfFileByte) {
        pos_ = bytes_.size();
        break;
      }
      ++pos_;
      if (c == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') continue;
      line[n++] = c;
      if (c == '\n') break;
    }
    return n > 0;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

void Append(std::string_view key, std::string_view value) {
  auto* entry = new TEnvEntry{std::string(key), sjis::ReplaceChar(value, '|', ' '), nullptr};
  if (g_tail) {
    g_tail->next = entry;
  } else {
    g_head = entry;
  }
  g_tail = entry;
}

// Makes the entry of one line, if it has a key and a value.
void ParseLine(char (&line)[kLineBuffer]) {
  for (char& c : line) {
    if (static_cast<uint8_t>(c) <= 0x20) c = '\0';
  }
  size_t key_len = strnlen(line, kLineBuffer);
  // Bounded by the buffer: a long key leaves fewer than 99 bytes to look at.
  size_t value_pos = 0;
  for (size_t i = key_len + 1; i <= key_len + kValueReach && i < kLineBuffer; ++i) {
    if (line[i] != '\0') {
      value_pos = i;
      break;
    }
  }
  if (value_pos == 0) return;
  size_t value_len = strnlen(line + value_pos, kLineBuffer - value_pos);
  Append(std::string_view(line, key_len), std::string_view(line + value_pos, value_len));
}

const TEnvEntry* Find(std::string_view key) {
  for (const TEnvEntry* e = g_head; e; e = e->next) {
    if (e->key == key) return e;
  }
  return nullptr;
}

}  // namespace

int LoadEnvFromBytes(std::string_view bytes) {
  TextModeReader reader(bytes);
  char line[kLineBuffer];
  for (int reads = 0; reads < kMaxLineReads; ++reads) {
    std::memset(line, 0, sizeof line);
    if (!reader.ReadLine(line)) break;
    if (std::memcmp(line, "[EOF]", 5) == 0) break;
    uint8_t first = static_cast<uint8_t>(line[0]);
    if (first <= 0x20 || first == '/') continue;
    ParseLine(line);
  }
  return 0;
}

const TEnvEntry* EnvEntries() { return g_head; }

int32_t GetEnvInt(std::string_view key, int32_t default_value) {
  const TEnvEntry* e = Find(key);
  return e ? AtoiSaturated(e->value) : default_value;
}

char* GetEnvString(std::string_view key, char* buffer, size_t size, std::string_view default_value) {
  const TEnvEntry* e = Find(key);
  CopyTextToBuffer(e ? std::string_view(e->value) : default_value, buffer, size);
  return buffer;
}

void FreeEnvFile() {
  while (g_head) {
    TEnvEntry* next = g_head->next;
    delete g_head;
    g_head = next;
  }
  g_tail = nullptr;
}

}  // namespace sorvin
