// The external script compiler started on a dropped script source (".sns" or ".txt"). It runs on
// by itself; its exit status is its reply: 0 posts kCompileDone to the main window, anything else
// kCompileFailed, and the command hook acts on them as on the compiler's own messages.
#pragma once

#include <string>

#include "platform/child_process.h"

namespace sorvin {

// The compiler program in the folder: "SorvinCompile.exe", else "SorvinCompile" (the Linux
// build's name), each found ignoring case. Empty when neither is there.
std::string FindScriptCompiler(const std::string& folder);

// The compiler's argument vector for a source (host paths, UTF-8): the program, "/f", "/t", "/d",
// "/txt" and "/s" joined to the source path; it runs in the source's folder.
ChildCommand BuildCompilerCommand(const std::string& program, const std::string& source);

// Starts the compiler on the dropped file without waiting. The program comes from the dropped
// file's folder in development mode; in product mode only from the game's folder, so a file
// dropped from elsewhere cannot bring its own program along. False when nothing started.
bool LaunchScriptCompiler();

}  // namespace sorvin
