// Facts about the machine that the engine sizes its work by.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvin {

// Online processors, at least 1.
int32_t QueryProcessorCount();
// True when the processor has MMX (always false off x86).
bool QueryMmx();
// Available physical memory in bytes (MemAvailable of /proc/meminfo, else sysinfo's free
// memory); nullopt when neither can be read.
std::optional<uint64_t> QueryAvailableMemory();
// The MemAvailable figure of a /proc/meminfo text, in bytes; nullopt when absent or malformed.
std::optional<uint64_t> ParseMemAvailable(std::string_view meminfo);

}  // namespace sorvin
