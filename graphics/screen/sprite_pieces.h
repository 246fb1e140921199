// The pictures of the sprites drawn onto one page, looked up once for the page's whole redraw:
// drawing changes pixels only, so every dirty run of the page sees the same pieces.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/pages/page.h"

namespace sorvin {

// A sprite's picture: its source, the source rectangle (inside the source) and where it lands.
struct TSpritePiece {
  const TPage* src;
  TPageRect S;
  int32_t dx, dy;
  int32_t transparency;
};

class TPagePieces {
 public:
  // The visible sprites onto the page, bottom first, each listed under the cell rows it reaches.
  void Collect(const TPage& page);
  // The pieces that can reach r, bottom first: those of r's cell row when r lies in one.
  template <class F>
  void ForEachReaching(const TPageRect& r, F fn) const {
    const std::vector<uint32_t>* row = RowOf(r);
    if (!row) {
      for (const TSpritePiece& p : pieces_) fn(p);
      return;
    }
    for (uint32_t i : *row) fn(pieces_[i]);
  }

 private:
  const std::vector<uint32_t>* RowOf(const TPageRect& r) const;

  std::vector<TSpritePiece> pieces_;
  std::vector<std::vector<uint32_t>> rows_;
};

}  // namespace sorvin
