#include "platform/settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/settings_codec.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kValuesFile = "@values";  // '@' is never produced by the key encoding
constexpr const char* kLockFile = "@lock";

fs::path g_test_root;

std::optional<fs::path> AbsoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v || v[0] != '/') return std::nullopt;  // relative values are ignored, as XDG asks
  return fs::path(v);
}

std::optional<fs::path> ValuesFile(const SettingsKey& key) {
  auto folder = SettingsKeyFolder(key);
  if (!folder) return std::nullopt;
  return *folder / kValuesFile;
}

// One line of a values file; lines that do not parse are kept as they are on rewrite.
struct ValueLine {
  std::string raw;
  std::optional<std::string> name;
};

std::vector<ValueLine> ParseLines(const std::string& content) {
  std::vector<ValueLine> lines;
  size_t pos = 0;
  while (pos < content.size()) {
    size_t end = content.find('\n', pos);
    if (end == std::string::npos) end = content.size();
    ValueLine line{content.substr(pos, end - pos), std::nullopt};
    size_t eq = line.raw.find('=');
    if (eq != std::string::npos) line.name = DecodeSettingText(std::string_view(line.raw).substr(0, eq));
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return lines;
}

ValueLine* FindLine(std::vector<ValueLine>& lines, std::string_view name) {
  for (auto& line : lines) {
    if (line.name && sjis::CompareIgnoreCase(*line.name, name) == 0) return &line;
  }
  return nullptr;
}

// Held by every write of a key across its read-modify-write, so that two engines sharing the key
// do not drop each other's values. A lock file rather than the folder, as NFS homes lock only
// files opened for writing.
class KeyWriteLock {
 public:
  explicit KeyWriteLock(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    fd_ = ::open((folder / kLockFile).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~KeyWriteLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  KeyWriteLock(const KeyWriteLock&) = delete;
  KeyWriteLock& operator=(const KeyWriteLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace

std::optional<fs::path> SettingsRoot() {
  if (!g_test_root.empty()) return g_test_root;
  if (auto xdg = AbsoluteEnv("XDG_CONFIG_HOME")) return *xdg / "sorvin";
  std::optional<fs::path> home = AbsoluteEnv("HOME");
  if (!home) {
    const passwd* pw = ::getpwuid(::getuid());
    if (pw && pw->pw_dir && pw->pw_dir[0] == '/') home = fs::path(pw->pw_dir);
  }
  if (!home) return std::nullopt;
  return *home / ".config" / "sorvin";
}

void SetSettingsRootForTesting(const fs::path& root) { g_test_root = root; }

std::optional<fs::path> SettingsKeyFolder(const SettingsKey& key) {
  if (key.empty()) return std::nullopt;
  auto folder = SettingsRoot();
  if (!folder) return std::nullopt;
  for (const auto& component : key) {
    std::string encoded = EncodeKeyComponent(component);
    if (encoded.empty()) return std::nullopt;
    *folder /= encoded;
  }
  return folder;
}

std::optional<std::string> ReadSetting(const SettingsKey& key, std::string_view name) {
  auto file = ValuesFile(key);
  std::string content;
  if (!file || !ReadWholeFile(*file, content)) return std::nullopt;
  auto lines = ParseLines(content);
  const ValueLine* line = FindLine(lines, name);
  if (!line) return std::nullopt;
  return DecodeSettingText(std::string_view(line->raw).substr(line->raw.find('=') + 1));
}

bool WriteSetting(const SettingsKey& key, std::string_view name, std::string_view value, bool flush) {
  auto file = ValuesFile(key);
  if (!file) return false;
  KeyWriteLock lock(file->parent_path());
  if (!lock.held()) return false;
  // With the lock held no other write of the key is under way: temp files are a killed one's.
  RemoveStaleTempFiles(*file);
  std::string content;
  std::error_code ec;
  // A values file that exists but cannot be read must not be replaced by one holding one value.
  if (!ReadWholeFile(*file, content) && fs::exists(*file, ec)) return false;
  auto lines = ParseLines(content);
  ValueLine* line = FindLine(lines, name);
  std::string kept_name = line ? *line->name : std::string(name);
  std::string raw = EncodeSettingText(kept_name, true) + "=" + EncodeSettingText(value, false);
  if (line) {
    line->raw = raw;
  } else {
    lines.push_back(ValueLine{raw, std::string(name)});
  }
  std::string out;
  for (const auto& l : lines) out += l.raw + "\n";
  return AtomicWriteFile(*file, out, flush);
}

bool DeleteKey(const SettingsKey& key) {
  auto folder = SettingsKeyFolder(key);
  if (!folder) return false;
  std::error_code ec;
  fs::remove_all(*folder, ec);
  return !ec;
}

}  // namespace sorvin
