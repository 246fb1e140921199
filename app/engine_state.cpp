/*
 * Holds the one shared state object, which callers change by reference.
 */
#include "app/engine_state.h"

namespace sorvin {
namespace {
TEngineState g_state;
}  // namespace

TEngineState& EngineState() { return g_state; }

}  // namespace sorvin
