// Opens the main window and shows a Japanese Retry/Cancel box over it, for a look on a real
// (or virtual) display. With --before-window the box comes first, in its own small window.
#include <cstdio>
#include <cstring>

#include "host/callbacks.h"
#include "host/main_window.h"
#include "host/message_box.h"
#include "platform/imgui_boxes.h"
#include "platform/text_encoding.h"
#include "platform/window_screen.h"

int main(int argc, char** argv) {
  using namespace sorvin;
  bool before_window = argc > 1 && std::strcmp(argv[1], "--before-window") == 0;
  InstallScreenBoxes();
  if (before_window) ShowFatalError("%s", Jp("起動前のメッセージです。\n再試行しますか？"));

  std::string error;
  auto window =
      OpenScreenWindow(MainWndProc, ScreenWindowOptions{Jp("表示確認 ウィンドウ"), 640, 480}, &error);
  if (!window) {
    std::fprintf(stderr, "window: %s\n", error.c_str());
    return 1;
  }
  SetMainWindow(window.get());
  PumpMessages();
  ShowFatalError(Jp("ファイル %s が開けません。\nディスクを確認してから再試行してください。"), "data.arc");
  ShowInfo("%s", Jp("再試行が選ばれました。"));
  DestroyWindow(window.get());
  PumpMessages();  // the quit message posted by the destroy ends the program
  return 0;
}
