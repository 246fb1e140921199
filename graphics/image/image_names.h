// Splitting of image names and the "_" mask-request convention shared by the readers and the
// image cache. Names are CP932; "\" and "/" both separate folders.
#pragma once

#include <string>
#include <string_view>

namespace sorvin {

struct TImageNameParts {
  std::string folder;  // with its trailing separator, or empty
  std::string base;    // no folder, no extension
  std::string ext;     // from the last "." of the file name, dot included, or empty
};

TImageNameParts SplitImageName(std::string_view name);
std::string JoinImageName(const TImageNameParts& parts);

// 1 when the base name ends in a single-byte "_" (a request for the mask plane).
int IsMaskName(std::string_view base);
// The name that asks for an image's mask plane: its base name with "_" appended.
std::string MaskImageName(std::string_view name);

// For the BMP and PNG readers: the file a request reads, with a mask request's "_" removed.
struct TImageRequest {
  std::string file;
  bool mask = false;
};
TImageRequest ParseImageRequest(std::string_view name);

}  // namespace sorvin
