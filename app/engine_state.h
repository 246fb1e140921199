// The process state that start-up fills in and the shutdown paths read. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/pages/page.h"
#include "platform/window.h"

namespace sorvin {

struct TEngineState {
  std::string save_folder;          // CP932, at most 511 bytes; empty in product mode
  std::string disk_cache_folder;    // likewise
  int32_t discard_cache = 0;        // the user agreed to discard the disk cache
  int32_t saved_screen_saver = -1;  // -1: not switched off by us
  std::string editor_command;       // registry Editor, at most 259 bytes
  std::string watch_list;           // registry WatchList, at most 259 bytes
  int32_t topmost = 0;              // registry TOPMOST
  int32_t win_stat = 0;             // the screen mode of the last run (0 when dropped)
  int32_t win_pos_x = -9999, win_pos_y = -9999;
  std::string command_line;  // for the debugger link
  THandle screen_page = 0;
  bool run_started = false;  // start-up is over and the init pass has begun
  std::unique_ptr<Window> main_window;
};

TEngineState& EngineState();

}  // namespace sorvin
