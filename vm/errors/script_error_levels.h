// The reporter's view of the current thread: the calling levels to name and the editor jump.
#pragma once

#include <vector>

#include "vm/errors/script_error.h"

namespace sorvin {

struct TErrorContext {
  std::vector<TErrorLevel> levels;  // frames 0 .. depth of the current thread
  // The editor's second target: frame 0, when the failing object has no read-mark record and a
  // calling frame has one. Null object: no second jump.
  TErrorLevel outer_target{nullptr, 0};
};

// The thread code installs the collector of the current thread's levels and the variable-watch
// refresh; without them the bare message is shown. nullptr restores the default.
using ErrorContextSource = TErrorContext (*)();
void SetErrorContextSource(ErrorContextSource source);
using WatchRefresh = void (*)();
void SetWatchRefresh(WatchRefresh refresh);

}  // namespace sorvin
