// What every fuzz target shares: boxes that answer at once without a word (so a fatal box is
// Cancel and ends the input), a quit function that throws, and a scratch game folder on a
// memory file system that the data sets are registered from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/image/decoded_image.h"
#include "graphics/pages/page.h"
#include "platform/boxes.h"

namespace sorvin::fuzz {

// Installs the quiet boxes and the throwing quit function, and makes a fresh game folder current.
// Runs once; the helpers below call it, so a target without set-up of its own needs no
// LLVMFuzzerInitialize.
void InitFuzzProcess();

// Host path of rel below the game folder; Write replaces the file's contents.
std::string GamePath(const std::string& rel);
void WriteGameFile(const std::string& rel, std::string_view bytes);

// Runs one input's work; a process end requested by the engine (Cancel on a fatal box) ends
// only the input.
void RunInput(const std::function<void()>& work);

// Decodes the bytes with a reader that fills a TDecodedImage and checks both its pages.
void FuzzDecodedImage(const uint8_t* data, size_t size, void (*decode)(std::string_view, TDecodedImage&));

// A decoded page must have sane sides under the engine's cap and rows that can all be read;
// anything else stops the fuzzer. Null passes.
void CheckPage(const TPage* page);

}  // namespace sorvin::fuzz
