// The decoration passes (shadow, outline, bold) painted in the decoration colour under the text.
#pragma once

#include <cstdint>
#include <vector>

namespace sorvin {

struct TDecorationPass {
  int32_t dx, dy;
  uint32_t colour;
  bool operator==(const TDecorationPass&) const = default;
};

struct TDecorationPlan {
  std::vector<TDecorationPass> passes;  // in painting order
  int32_t grow_w = 0;                   // added to the out rect's width and height
  int32_t grow_h = 0;
};

// The user's options behind mode 4 (registry FontBold, FontShadow, Fuchidori).
struct TDecorationOptions {
  bool bold = false;
  bool shadow = false;
  bool outline = false;
};

// B = max(1, size / 18), S = max(1, size / 9).
int32_t DecorationStepB(int32_t size);
int32_t DecorationStepS(int32_t size);

// The plan for a decoration word (mode in bits 24..30) and a text colour; any mode but 0..4
// (127 = none) paints nothing.
TDecorationPlan PlanDecoration(uint32_t decoration, uint32_t text_colour, int32_t size,
                               const TDecorationOptions& options);

}  // namespace sorvin
