// sorvexec [GAME_FOLDER] [/DEBUG:N]
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/startup.h"
#include "platform/exit.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string why;
  auto line = sorvin::ParseCommandLine(args, &why);
  if (!line) {
    std::fprintf(stderr, "sorvexec: %s\nusage: sorvexec [GAME_FOLDER] [/DEBUG:N]\n", why.c_str());
    return 2;
  }
  sorvin::TEngineOptions options;
  options.game_folder = line->game_folder;
  options.command_line = line->joined;
  sorvin::QuitProcess(sorvin::RunEngine(options));
}
