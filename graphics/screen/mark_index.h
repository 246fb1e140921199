// Which sprites may show a page, for marking changed rectangles through sprites within one
// frame: a mark then visits only the sprites linked to its page instead of every sprite.
// Main thread only.
#pragma once

#include <vector>

#include "graphics/pages/page.h"
#include "graphics/sprites/sprite.h"

namespace sorvin {

// Opens the index for the frame being composed: it is made at the first mark and made again
// when sprites join, leave or change their transform buffers. Outside a frame, scripts change
// sprites and masks freely, so there is no index and marks look at every sprite.
void BeginFrameMarkIndex();
void EndFrameMarkIndex();

// False outside a frame. Otherwise makes the index again if sprites changed since it was made;
// called before a mark, so that the index stays as it is while the mark walks it.
bool RefreshFrameMarkIndex();
// The sprites, in list order, whose source, source mask or transform buffer is the page
// (empty when none is), as of the last refresh inside this frame.
const std::vector<TSprite*>& SpritesLinkedTo(THandle page);

}  // namespace sorvin
