// The one list of built-in families: every table of every subsystem, registered together at
// start-up, and the start-up links the graphics built-ins need (the VM clock for sprite tracks).
#pragma once

#include <span>

#include "vm/dispatch/builtin_registry.h"

namespace sorvin {

// Every family the engine registers, in registration order. A new family file adds its table
// here and nowhere else.
std::span<const TBuiltinFamily* const> EngineBuiltinFamilies();

// Installs the VM services and registers every family of the list; false when a row was refused
// (reported).
bool RegisterEngineBuiltins();

// Joins the voice built-in, the message engine and the voice channel (RegisterEngineBuiltins
// calls it).
void InstallVoiceLinks();

}  // namespace sorvin
