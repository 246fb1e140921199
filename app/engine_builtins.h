// The VM's and the graphics built-in families, registered from one list, and the start-up links
// the graphics built-ins need (sprite pictures from the image cache, the VM clock for tracks).
// The settings, key and region families come with the input services.
#pragma once

namespace sorvin {

// Installs the VM services and registers the VM and graphics families; false when a row was refused
// (reported).
bool RegisterEngineBuiltins();

}  // namespace sorvin
