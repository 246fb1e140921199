/*
 * Asks libc, the compiler's CPU check and the kernel's memory figures about the host. Available
 * memory is found in two stages: the text of /proc/meminfo goes through a parser that touches no
 * system state, and sysinfo is asked only when the read or the parse gives nothing.
 */
#include "platform/system_info.h"

#include <sys/sysinfo.h>
#include <unistd.h>

#include <charconv>
#include <string>

#include "platform/atomic_file.h"

namespace sorvin {

int32_t QueryProcessorCount() {
  long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf gives -1 on failure, which counts as one processor.
  if (n < 1) return 1;
  return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

bool QueryMmx() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("mmx");
#else
  return false;
#endif
}

std::optional<uint64_t> ParseMemAvailable(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemAvailable:";
  size_t pos = 0;
  while (pos < meminfo.size()) {
    size_t end = meminfo.find('\n', pos);
    if (end == std::string_view::npos) end = meminfo.size();
    std::string_view line = meminfo.substr(pos, end - pos);
    pos = end + 1;
    if (!line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    uint64_t kib = 0;
    auto [p, ec] = std::from_chars(line.data(), line.data() + line.size(), kib);
    if (ec != std::errc() || p == line.data()) return std::nullopt;
    // The unit must follow exactly: "MemAvailable:   2048 kB" gives 2048 * 1024 = 2097152 bytes,
    // while another unit or a trailing space gives nullopt.
    if (std::string_view(p, line.data() + line.size()) != " kB") return std::nullopt;
    if (kib > UINT64_MAX / 1024) return UINT64_MAX;
    return kib * 1024;
  }
  return std::nullopt;
}

std::optional<uint64_t> QueryAvailableMemory() {
  std::string meminfo;
  if (ReadWholeFile("/proc/meminfo", meminfo)) {
    if (auto avail = ParseMemAvailable(meminfo)) return avail;
  }
  struct sysinfo si {};
  if (::sysinfo(&si) != 0) return std::nullopt;
  return static_cast<uint64_t>(si.freeram) * si.mem_unit;
}

}  // namespace sorvin
