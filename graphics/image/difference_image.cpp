// Completion of ".qvt" difference images: pixels of the key colour take the base's pixel.
#include <vector>

#include "graphics/image/image_cache.h"
#include "graphics/image/image_decoders.h"
#include "graphics/image/image_file.h"
#include "graphics/image/image_names.h"
#include "graphics/pages/page_store.h"
#include "host/message_box.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

// A chain of bases that leads back to itself would recurse without end.
constexpr size_t kMaxChainDepth = 16;
std::vector<std::string> g_chain;  // images being completed, outermost first

struct ChainLink {
  explicit ChainLink(const std::string& name) { g_chain.push_back(sjis::ToLower(name)); }
  ~ChainLink() { g_chain.pop_back(); }
};

bool InChain(const std::string& name) {
  std::string lower = sjis::ToLower(name);
  for (const std::string& n : g_chain)
    if (n == lower) return true;
  return false;
}

// The base name comes from file data: only its file name counts, never a folder, so it cannot
// reach outside the data sets. A name without an extension is resolved like a script's.
std::string BaseFileName(const std::string& stored) {
  TImageNameParts parts = SplitImageName(stored);
  parts.folder.clear();
  std::string file = JoinImageName(parts);
  if (parts.ext.empty()) ResolveImageName(file, file);
  return file;
}

void TakeBasePixels(TPage* page, const TPage* base) {
  const int w = std::min(page->width, base->width);
  const int h = std::min(page->height, base->height);
  for (int y = 0; y < h; ++y) {
    uint8_t* p = page->Row(y);
    const uint8_t* b = base->Row(y);
    for (int x = 0; x < 3 * w; x += 3)
      if (p[x] == 0 && p[x + 1] == 0 && p[x + 2] == 255)
        p[x] = b[x], p[x + 1] = b[x + 1], p[x + 2] = b[x + 2];
  }
}

}  // namespace

void MergeDifferenceImage(TPage* page, std::string_view own_file) {
  const std::string stored = GetBaseImageName();
  if (stored.empty() || !page || page->is8) return;
  // The image being completed is part of the chain too, so one that names itself (or is named
  // again further down) is not decoded a second time.
  TImageNameParts own = SplitImageName(own_file);
  own.folder.clear();
  ChainLink self(JoinImageName(own));
  const std::string file = BaseFileName(stored);
  if (!ImageFileExists(file)) {
    ShowFatalError(Jp("差分元画像[%s]が存在しません"), file.c_str());
    return;
  }
  if (InChain(file) || g_chain.size() > kMaxChainDepth) return;  // the key colour stays
  TPage* base = LoadImageShared(file);  // completes a base that is itself a difference image
  if (!base) return;
  if (!base->is8) TakeBasePixels(page, base);
  FreePage(base, false);
}

}  // namespace sorvin
