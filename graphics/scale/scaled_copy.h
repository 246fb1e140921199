// Scaled and rotated copies between pages. Each clips by itself (the rectangles passed in are
// not changed) and marks nothing: callers mark the destination. Called on the main thread.
#pragma once

#include <cstdint>

#include "graphics/pages/page.h"

namespace sorvin {

// Turns (degrees, positive is clockwise on screen) and scales srect about its centre onto
// drect's centre. |scale| <= 0.002 or a 24-bit source onto an 8-bit page draws nothing. Writes
// the destination's mask page when it has one.
void GrpModifyCopy(const TPage* src, const TPageRect& srect, TPage* dst, const TPageRect& drect, double angle,
                   double xs, double ys);

// Bilinear scaled copy, 24->24 and 8->8; a scale <= 0 draws nothing. Sources of 80 rows or more
// are split over 2 or 4 workers by processor count. Returns the number of parts the rows ran
// in (1, 2 or 4), or 0 when nothing was drawn.
int HQGrpModifyCopy(const TPage* src, const TPageRect& srect, TPage* dst, const TPageRect& drect, double xs,
                    double ys);

// Nearest-neighbour stretch or shrink of srect onto drect: 24->24, 8->24, 8->8.
void GrpModCopy(const TPage* src, const TPageRect& srect, TPage* dst, const TPageRect& drect);

// Row routines. Positions of ResampleRow* are in 1/16384 source pixels; every sample and its
// right neighbour must lie inside the row.
void ResampleRow24(uint8_t* out, const uint8_t* row, int count, int32_t start, int32_t step);
void ResampleRow8(uint8_t* out, const uint8_t* row, int count, int32_t start, int32_t step);
void ShrinkRow8(uint8_t* out, int out_count, const uint8_t* src, int src_count);
void StretchRow8(uint8_t* out, int out_count, const uint8_t* src, int src_count);
void ShrinkRowPaletted(uint8_t* out, int out_count, const uint8_t* src, int src_count,
                       const TRgbQuad* palette);
void StretchRowPaletted(uint8_t* out, int out_count, const uint8_t* src, int src_count,
                        const TRgbQuad* palette);
void ShrinkRow24(uint8_t* out, int out_count, const uint8_t* src, int src_count);
void StretchRow24(uint8_t* out, int out_count, const uint8_t* src, int src_count);

}  // namespace sorvin
