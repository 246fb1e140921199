// sorvexec [GAME_FOLDER] [/DEBUG:N] | --help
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
    std::fprintf(stderr, "sorvexec: %s\n%s\n", why.c_str(), sorvin::kUsageLine);
    // Bad arguments end with status 2 before any engine code runs.
    return 2;
  }
  // Help is looked at only after the whole line has parsed, so "--help" with two folders still
  // ends in the error above.
  if (line->help) {
    std::printf("%s\n", sorvin::kUsageLine);
    return 0;
  }
  sorvin::TEngineOptions options;
  options.game_folder = line->game_folder;
  options.command_line = line->joined;
  sorvin::QuitProcess(sorvin::RunEngine(options));
}
