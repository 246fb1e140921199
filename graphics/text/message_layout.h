// OP_MESSAGE: lays out and draws one line of the pending text per execution and fires the
// events whose handlers pace the display.
#pragma once

#include <cstdint>
#include <string_view>

namespace sorvin {

// One execution. 0: the message is done. 1: the frame's code position was moved back by
// rewind bytes (2 for the instruction, the call's length from a replay) so that it runs again.
int32_t RunMessageStep(int32_t rewind);

}  // namespace sorvin
