// The text files the scripts have open, by handle. A handle is a small number of its own
// namespace, checked on every use, so a stale or invented number never reaches a record.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/text_file.h"

namespace sorvin {

// Reads the whole data file through the lookup, asking Retry/Cancel while it cannot be read
// (Cancel ends the program), and returns its handle.
int32_t OpenTextFile(std::string_view name);
// Null for a handle that is not open.
TTextFile* FindTextFile(int32_t handle);
// False for a handle that is not open.
bool CloseTextFile(int32_t handle);
// Every file still open is closed (the end of a run).
void CloseAllTextFiles();

}  // namespace sorvin
