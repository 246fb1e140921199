/*
 * Turns a decoration word into the offset copies of the text to paint, and the amount the out rect
 * must grow for them. The mode picks the case, and two step sizes derived from the text size scale
 * the offsets. The order of the passes matters, since later ones cover earlier ones.
 */
#include "graphics/text/decoration.h"

#include <algorithm>

namespace sorvin {
namespace {

void AddOutline(std::vector<TDecorationPass>& out, int32_t right, int32_t b, int32_t down, uint32_t c) {
  const TDecorationPass eight[] = {{right, b, c}, {-b, b, c}, {right, -b, c}, {-b, -b, c},
                                   {right, 0, c}, {-b, 0, c}, {0, -b, c},     {0, down, c}};
  out.insert(out.end(), std::begin(eight), std::end(eight));
}

}  // namespace

int32_t DecorationStepB(int32_t size) { return std::max(1, size / 18); }
int32_t DecorationStepS(int32_t size) { return std::max(1, size / 9); }

TDecorationPlan PlanDecoration(uint32_t decoration, uint32_t text_colour, int32_t size,
                               const TDecorationOptions& options) {
  TDecorationPlan plan;
  // Dropping bit 31 makes kNoDecoration (0xFFFFFFFF) read as mode 127, which falls to the default
  // and returns an empty plan.
  const uint32_t mode = (decoration >> 24) & 0x7F;
  const uint32_t c = decoration & 0xFFFFFF;
  const int32_t b = DecorationStepB(size), s = DecorationStepS(size);
  auto& p = plan.passes;
  switch (mode) {
    case 0:
      p.push_back({s, b, c});
      break;
    case 1:
      AddOutline(p, b, b, b, c);
      break;
    case 2:
      AddOutline(p, b, b, b, c);
      p.push_back({2 * b, 2 * b, c});
      p.push_back({2 * b, b, c});
      break;
    case 3:
      // The OR lifts each channel to at least 0x80. These passes go first so that the outline is
      // painted over them.
      p.push_back({2 * b, 2 * b, c | 0x808080});
      p.push_back({2 * b, b, c | 0x808080});
      AddOutline(p, b, b, b, c);
      break;
    case 4: {
      // Bold adds a copy one pixel to the right, so the outline and shadow reach one pixel further
      // to enclose it.
      const int32_t pb = options.bold ? b + 1 : b;
      if (options.shadow) {
        p.push_back({pb + b, 2 * b, c | 0x505050});
        p.push_back({pb + b, 2 * b, c | 0x505050});
      }
      if (options.outline) AddOutline(p, pb, b, pb, c);
      if (options.bold) p.push_back({1, 0, text_colour & 0xFFFFFF});
      break;
    }
    default:
      return plan;
  }
  // For size 36, b = 2 and s = 4: modes 0 and 1 grow by 5 x 2, modes 2 to 4 by 9 x 4, whatever
  // options are set.
  plan.grow_w = (mode <= 1 ? s : 2 * s) + 1;
  plan.grow_h = mode <= 1 ? b : 2 * b;
  return plan;
}

}  // namespace sorvin
