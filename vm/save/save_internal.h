// Between the snapshot and the load inside the save code.
#pragma once

#include "vm/save/save_image.h"

namespace sorvin {

// Puts a checked file's header, thumbnail and frames in place of the snapshot's.
void AdoptLoadedHeader(TSaveImage& loaded);
// Hands the snapshot's history block to the message engine through the history seam.
void GiveHistoryBack();

}  // namespace sorvin
