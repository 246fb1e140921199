/*
 * Cuts CP932 image names into folder, base and extension, and turns a trailing "_" on the base
 * into a mask request.
 */
#include "graphics/image/image_names.h"

#include <algorithm>

#include "platform/sjis.h"

namespace sorvin {

TImageNameParts SplitImageName(std::string_view name) {
  // The second byte of a CP932 character can equal "\" or "_", so the searches go through sjis
  // rather than plain byte searches.
  size_t back = sjis::FindLastChar(name, '\\');
  size_t slash = sjis::FindLastChar(name, '/');
  size_t cut = 0;
  if (back != sjis::npos) cut = back + 1;
  if (slash != sjis::npos) cut = std::max(cut, slash + 1);
  TImageNameParts parts;
  parts.folder = std::string(name.substr(0, cut));
  std::string_view file = name.substr(cut);
  // Searched after the folder is cut off, so "v1.2/sky" has no extension, while "sky.v2.png"
  // splits into "sky.v2" and ".png".
  size_t dot = sjis::FindLastChar(file, '.');
  if (dot == sjis::npos) {
    parts.base = std::string(file);
  } else {
    parts.base = std::string(file.substr(0, dot));
    parts.ext = std::string(file.substr(dot));
  }
  return parts;
}

std::string JoinImageName(const TImageNameParts& parts) { return parts.folder + parts.base + parts.ext; }

int IsMaskName(std::string_view base) {
  if (base.empty()) return 0;
  size_t last = sjis::FindLastChar(base, '_');
  return last != sjis::npos && last + 1 == base.size() ? 1 : 0;
}

std::string MaskImageName(std::string_view name) { return SplitImageName(name).base + "_"; }

TImageRequest ParseImageRequest(std::string_view name) {
  TImageNameParts parts = SplitImageName(name);
  TImageRequest request;
  if (IsMaskName(parts.base)) {
    // Only one "_" goes: "bg/hero__.png" reads "bg/hero_.png" as a mask request.
    parts.base.pop_back();
    request.mask = true;
  }
  request.file = JoinImageName(parts);
  return request;
}

}  // namespace sorvin
