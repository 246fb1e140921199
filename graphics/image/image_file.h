// The image readers' one way to the file layer. A lookup finds a file once and its bytes are
// read where it lies; the last few files found are remembered, so that the resolution of a
// name, the size queries and the load that follow look the file up once between them. Main
// thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvin {

bool ImageFileExists(std::string_view name);
// The whole file; false when it is not found or cannot be read in full.
bool ReadImageFile(std::string_view name, std::string& out);
// At most `limit` bytes from its start (fewer for a shorter file); false when it is not found.
bool ReadImageFileHead(std::string_view name, size_t limit, std::string& out);

// Called once for every lookup the image readers make in the file layer; null for none.
// Returns the previous observer.
using ImageLookupObserver = void (*)(std::string_view name);
ImageLookupObserver SetImageLookupObserver(ImageLookupObserver observer);

// Part of ResetImageDecodersForTesting: forgets the remembered files.
void ForgetImageFilesForTesting();

}  // namespace sorvin
