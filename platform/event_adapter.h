// The one place where SDL events become window message records. Platform-internal.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/messages.h"

union SDL_Event;

namespace sorvin {

// Virtual-key code for an SDL key: letters and digits by the layout's symbol, every other key by
// its position (the keypad as with Num Lock on); 0 when the key has no code.
uint32_t VirtualKeyFromSdl(int32_t keycode, int scancode);

class EventAdapter {
 public:
  // Game-area coordinates start below the menu bar.
  void set_menu_bar_height(int h) { menu_bar_height_ = h; }
  int menu_bar_height() const { return menu_bar_height_; }

  // Appends the records for one event of `window` to out (none for events it does not map).
  // Exposure marks the window for repainting instead of producing a record.
  void Translate(const SDL_Event& e, Window* window, std::vector<Message>& out);

 private:
  int menu_bar_height_ = 0;
  std::shared_ptr<DropList> drop_;  // files of a drop in progress
};

}  // namespace sorvin
