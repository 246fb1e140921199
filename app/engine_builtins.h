// Every built-in family of the engine, registered from one list, and the start-up links the
// graphics built-ins need (sprite pictures from the image cache, the VM clock for tracks).
#pragma once

namespace sorvin {

// Installs the VM services and registers every family; false when a row was refused (reported).
bool RegisterEngineBuiltins();

}  // namespace sorvin
