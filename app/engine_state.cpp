#include "app/engine_state.h"

namespace sorvin {
namespace {
TEngineState g_state;
}  // namespace

TEngineState& EngineState() { return g_state; }

void ResetEngineStateForTesting() { g_state = TEngineState{}; }

}  // namespace sorvin
