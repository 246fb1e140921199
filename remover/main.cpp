// remover [--yes|--assume-yes [--delete-user-files]]
#include <cstdio>
#include <string_view>

#include "platform/exit.h"
#include "platform/imgui_boxes.h"
#include "remover/remover_start.h"

// Turns the arguments into options, installs the screen boxes and ends the process with the code
// of the removal run. An unknown argument stops with 2 before anything is deleted.
int main(int argc, char** argv) {
  sorvin::TRemoverOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--yes" || arg == "--assume-yes") {
      options.assume_yes = true;
    } else if (arg == "--delete-user-files") {
      options.delete_user_files = true;
    } else {
      std::fprintf(stderr, "usage: remover [--yes [--delete-user-files]]\n");
      return 2;
    }
  }
  sorvin::InstallScreenBoxes();
  sorvin::QuitProcess(sorvin::RunRemover(options));
}
