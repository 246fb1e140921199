// Which sprites may show a page, for marking changed rectangles through sprites: a mark visits
// only the sprites linked to its page instead of every sprite. The index is made again when
// sprites join or leave the list, change their transform buffers, or masks are attached,
// detached or freed. Main thread only.
#pragma once

#include <vector>

#include "graphics/pages/page.h"
#include "graphics/sprites/sprite.h"

namespace sorvin {

// Makes the index again if its links changed since it was made; called before a mark, so that
// the index stays as it is while the mark walks it.
void RefreshMarkIndex();
// The sprites, in list order, whose source, source mask or transform buffer is the page (empty
// when none is), as of the last refresh.
const std::vector<TSprite*>& SpritesLinkedTo(THandle page);

}  // namespace sorvin
