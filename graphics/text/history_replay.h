// Replaying the history into the message window, one record per execution of the call, with
// the same records and events as the first time; voice records fill the voice log.
#pragma once

#include <cstdint>

namespace sorvin {

// One execution of console_replay. position_word is the calling frame's word that holds the
// replay position (0: not started); argument is the script's position (-1: the last page);
// call_length is the built-in call's length. False: the call was moved back to run again.
// True: the replay has ended and the word is 0 again.
bool RunReplayStep(int32_t& position_word, int32_t argument, int32_t call_length);

}  // namespace sorvin
