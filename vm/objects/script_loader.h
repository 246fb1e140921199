// Loading script objects from the data sets, reusing unchanged ones and reloading changed ones.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vm/objects/script_object.h"

namespace sorvin {

// The file part of any path form, extension replaced by ".sno", upper-cased: start,
// scenario\start.txt and START.SNO all give START.SNO. A name over 127 bytes is reported and
// cut at a character boundary.
std::string NormalizeObjectName(std::string_view path);

// Reuses the record while the file time is unchanged, refills it in place when it changed.
// A missing file mounts the scenario data sets (each only until it is mounted). A missing or
// damaged file shows the fatal Retry/Cancel box; Retry tries again, Cancel ends the program.
TScriptObject* LoadScriptObject(std::string_view path);

// The thread code installs how the current thread is reset and started at a code position
// (null: its frame 0 has none and returns at once, ending the thread).
using RestartCurrentThreadFn = void (*)(uint8_t* code_position);
void SetRestartCurrentThread(RestartCurrentThreadFn fn);

// Loads the object and restarts the current thread at its entry. An object without one is
// reported and the thread started without a code position.
void ExecScriptFile(std::string_view path);

// Test aid: forgets which scenario data sets were mounted.
void ForgetScenarioSetsForTesting();

}  // namespace sorvin
